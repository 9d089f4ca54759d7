// tolvane-cli: writes the same icon images per character as the window's
// create button, without a display.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <span>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/CliOptions.h"
#include "app/FindCommand.h"
#include "app/IconBatch.h"
#include "app/ProgramInfo.h"
#include "export/FileNames.h"
#include "export/OutputDirectory.h"
#include "export/OutputFolder.h"
#include "imaging/ColorIcons.h"
#include "imaging/FontLibrary.h"
#include "imaging/GlyphNames.h"

namespace {

using namespace tolvane;

constexpr int kExitDone = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSignalBase = 128;
constexpr int kProgressWidth = 40;
constexpr const char* kProgram = "tolvane-cli";
// Descriptors fontconfig and FreeType need free to read the fonts: without
// them they find no font at all, and would blame the fonts.
constexpr int kFontDescriptors = 2;

std::atomic<int> stopSignal{0};

void RequestStop(int signal) { stopSignal.store(signal); }

// Every signal that would end the command and can be caught (Ctrl+C, kill, a
// closed terminal, Ctrl+\, timers, CPU limits) finishes the files in
// progress, removes the temporaries, then ends the command with 128 + the
// signal's number.
constexpr int kStopSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  // A status line blocked on a full pipe goes on once the reader reads.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
  // A reader that went away shows as a write error, reported like any other;
  // so does a file larger than the file-size limit (EFBIG).
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Standard descriptors that are closed get /dev/null, so that no file the
// command opens can take their numbers; returns whether standard output was open.
bool ReserveStandardDescriptors() {
  bool outputOpen = true;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) outputOpen = false;
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  return outputOpen;
}

// Messages may carry paths and arguments; their control characters are
// escaped so that they cannot drive the terminal.
void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, Printable(message).c_str());
}

// The status lines on standard output; a failure to write them is an error
// of the command like a failure to write a file.
class StatusOutput {
 public:
  StatusOutput(bool quiet, MessageLanguage language) : quiet_(quiet), language_(language) {}

  void Line(const std::string& path, std::string_view family = {}) {
    if (quiet_ || failed_) return;
    // Escaped like the messages: a folder name cannot break a line in two
    // or drive the terminal (nor a font's family name).
    const std::string line = Printable(StatusLine(path, family)) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) Fail();
  }
  // Pushes the lines out; false once any of them could not be written.
  bool Flush() {
    if (!quiet_ && !failed_ && std::fflush(stdout) != 0) Fail();
    return !failed_;
  }
  bool Failed() const { return failed_; }
  std::string Reason() const { return ProblemMessage(CliProblem::kStatusUnwritable, error_, language_); }

 private:
  void Fail() {
    failed_ = true;
    error_ = errno;
  }

  bool quiet_;
  MessageLanguage language_;
  bool failed_ = false;
  int error_ = 0;
};

// A bar on standard error, drawn only where it cannot interleave with the
// status lines: when they go elsewhere than a terminal, or are not printed.
class ProgressBar {
 public:
  ProgressBar(const CliOptions& options)
      : shown_((options.anyRange || options.characters.size() + options.glyphNames.size() > 1) && isatty(STDERR_FILENO) &&
               (options.quiet || !isatty(STDOUT_FILENO))),
        total_(options.characters.size() + options.glyphNames.size()) {}

  void Show(std::size_t done) {
    if (!shown_) return;
    const int filled = int(kProgressWidth * done / total_);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
                 std::string(kProgressWidth - filled, ' ').c_str(), done, total_);
    std::fflush(stderr);
    open_ = true;
  }
  void End() {
    if (open_) std::fputc('\n', stderr);
    open_ = false;
  }

 private:
  bool shown_;
  std::size_t total_;
  bool open_ = false;
};

// With a chosen font, the family that draws each character, so that each
// file's status line can name it: the chosen one, or the standard face that
// draws what it lacks. Resolved here as the drawing threads resolve it.
class DrawingFamilies {
 public:
  DrawingFamilies(const FontSource& fonts, const IconPlan& plan, const std::vector<char32_t>& characters,
                  const std::string& folder)
      : folder_(folder + "/") {
    if (!plan.font) return;
    FontLibrary library(fonts);
    for (char32_t c : characters) {
      const ColorGlyph* colour = ColorGlyphFor(library, LookFor(plan, c));
      families_[FileStem(c)] = std::string(colour ? colour->family : library.resolve(c, plan.look.bold).family);
    }
  }

  // The family that drew the file at `path` in the output folder: its name,
  // or its set's folder's name, starts with the character's stem.
  std::string_view Of(const std::string& path) const {
    if (families_.empty() || path.compare(0, folder_.size(), folder_) != 0) return {};
    const std::size_t start = folder_.size();
    const std::size_t end = path.find_first_not_of("0123456789ABCDEF", start);
    const auto found = families_.find(path.substr(start, end - start));
    return found == families_.end() ? std::string_view() : std::string_view(found->second);
  }

 private:
  std::string folder_;
  std::map<std::string, std::string> families_;
};

// The files whose colour picture is enlarged from its font's bitmap, which
// their status lines say: found before the drawing threads start, as they
// will draw them.
class EnlargedPictures {
 public:
  EnlargedPictures(const FontSource& fonts, const IconPlan& plan, const std::vector<char32_t>& characters,
                   const std::string& folder, MessageLanguage language) {
    if (plan.kit || plan.format == FileFormat::kSvg) return;
    FontLibrary library(fonts);
    for (char32_t c : characters) {
      const PreviewOptions look = LookFor(plan, c);
      const ColorGlyph* glyph = ColorGlyphFor(library, look);
      if (!glyph || glyph->format != ColorFormat::kBitmap) continue;
      std::string note;
      for (int side : plan.sizes)
        if (const int height = EnlargedFromStrike(*glyph, look.center, look.marginPercent, side)) {
          note = EnlargedNote(height, language);
          if (!plan.multiIco) notes_[PathInFolder(folder, SizedName(FileStem(c), side, FileExtension(plan.format)))] = note;
        }
      if (plan.multiIco && !note.empty()) notes_[PathInFolder(folder, WholeFileName(c, FileFormat::kIcon))] = note;
    }
  }

  std::string_view Of(const std::string& path) const {
    const auto found = notes_.find(path);
    return found == notes_.end() ? std::string_view() : std::string_view(found->second);
  }

 private:
  std::map<std::string, std::string> notes_;
};

// The characters named, then those the chosen font maps its named glyphs to,
// each once.
std::vector<char32_t> WithGlyphs(const CliOptions& options, const FontSource& fonts) {
  std::vector<char32_t> characters = options.characters;
  for (const std::string& name : options.glyphNames) {
    const char32_t character = fonts.CharacterOfGlyph(name);
    if (std::find(characters.begin(), characters.end(), character) == characters.end())
      characters.push_back(character);
  }
  return characters;
}

std::string PreparedFolder(const CliOptions& options) {
  const FolderEnvironment environment = FolderEnvironment::FromProcess();
  const OutputFolder folder = options.outputFolder ? ChosenOutputFolder(*options.outputFolder, environment)
                                                   : DefaultOutputFolder(environment);
  CreateOutputFolder(folder);
  return folder.path;
}

// Whether `count` more descriptors can be opened now.
bool HasSpareDescriptors(int count) {
  std::vector<int> opened;
  for (int i = 0; i < count; ++i) {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) break;
    opened.push_back(fd);
  }
  for (int fd : opened) close(fd);
  return int(opened.size()) == count;
}

// --find: exit 0 when something matched, 1 when nothing did or the list
// could not be written. With a chosen font, its glyphs named by the query
// come first.
int RunFind(const CliOptions& options, bool outputOpen, MessageLanguage language) {
  if (!outputOpen) {
    Complain(ProblemMessage(CliProblem::kStatusUnwritable, EBADF, language));
    return kExitWriteFailed;
  }
  std::vector<NamedGlyph> named;
  if (options.request.font) {
    try {
      named = FontSource(*options.request.font).GlyphsMatching(*options.findQuery, options.findLimit);
    } catch (const Failure& failure) {
      Complain(FailureMessage(failure, language));
      return kExitWriteFailed;
    }
  }
  // A glyph no character maps to cannot be drawn: it is not listed.
  std::vector<FoundGlyph> glyphs;
  for (const NamedGlyph& glyph : named)
    if (glyph.character != 0) glyphs.push_back({glyph.character, glyph.name.c_str()});
  std::string problem;
  const std::optional<FindOutcome> outcome =
      ListMatches(*options.findQuery, options.findLimit, options.findJson ? FindFormat::kJson : FindFormat::kLines,
                  glyphs, stdout, problem);
  if (!outcome) {
    Complain(SearchMissingMessage(problem, language));
    return kExitWriteFailed;
  }
  if (*outcome == FindOutcome::kWriteFailed) {
    Complain(ProblemMessage(CliProblem::kStatusUnwritable, errno, language));
    return kExitWriteFailed;
  }
  return *outcome == FindOutcome::kMatched ? kExitDone : kExitWriteFailed;
}

// The sets' app names of each character, worked out before the drawing
// threads start, which then only read them. False, with `problem`, when
// the module that knows the names cannot be loaded.
bool NameSets(IconPlan& plan, std::span<const char32_t> characters, const std::optional<std::string>& chosen,
              MessageLanguage language, std::string& problem) {
  auto names = std::make_shared<std::unordered_map<char32_t, AppNames>>();
  for (char32_t c : characters) {
    const auto found = AppNamesOf(c, chosen, language == MessageLanguage::kJapanese, kShortNameGraphemes, problem);
    if (!found) return false;
    (*names)[c] = {found->first, found->second};
  }
  plan.kitTraits.names = [names](char32_t c) {
    const auto found = names->find(c);
    return found == names->end() ? AppNames{} : found->second;
  };
  return true;
}

int Run(const CliOptions& options, MessageLanguage language) {
  StatusOutput status(options.quiet, language);
  ProgressBar progress(options);
  BatchHooks hooks;
  hooks.placed = [&](const std::string& path) { status.Line(path); };
  hooks.progress = [&](std::size_t done) {
    status.Flush();
    progress.Show(done);
  };
  // A failing standard output stops the batch too.
  hooks.stopRequested = [&] { return stopSignal.load() != 0 || status.Failed(); };
  try {
    // A chosen font that cannot be used is reported before anything is written.
    const std::unique_ptr<FontSource> fonts =
        options.plan.font ? std::make_unique<FontSource>(*options.plan.font) : std::make_unique<FontSource>();
    const std::vector<char32_t> characters = WithGlyphs(options, *fonts);
    IconPlan plan = options.plan;
    std::string problem;
    // The Android set names no app.
    const bool named = plan.kit == IconKit::kWeb || plan.kit == IconKit::kDesktop;
    if (named && !NameSets(plan, characters, options.appName, language, problem)) {
      Complain(SearchMissingMessage(problem, language));
      return kExitWriteFailed;
    }
    const std::string folder = PreparedFolder(options);
    const DrawingFamilies families(*fonts, plan, characters, folder);
    const EnlargedPictures enlarged(*fonts, plan, characters, folder, language);
    hooks.placed = [&](const std::string& path) {
      const std::string_view family = families.Of(path), note = enlarged.Of(path);
      status.Line(path, family.empty() || note.empty() ? std::string(family) + std::string(note)
                                                        : std::string(family) + "; " + std::string(note));
    };
    if (plan.kit)
      WriteKitBatch(*fonts, plan, characters, folder, hooks);
    else
      WriteIconBatch(*fonts, options.plan, characters, folder, hooks);
  } catch (const Failure& failure) {
    status.Flush();
    progress.End();
    Complain(FailureMessage(failure, language));
    return kExitWriteFailed;
  }
  progress.End();
  const bool statusWritten = status.Flush();
  // After a hang-up the terminal is gone too: the signal is the news.
  if (const int signal = stopSignal.load()) return kExitSignalBase + signal;
  if (!statusWritten) {
    Complain(status.Reason());
    return kExitWriteFailed;
  }
  return kExitDone;
}

int Main(int argc, char** argv) {
  const bool outputOpen = ReserveStandardDescriptors();
  // The system's reasons (strerror) in the user's language, like ours.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const MessageLanguage language = LanguageFromEnvironment();
  CliOptions options;
  try {
    options = ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), language);
  } catch (const CliUsageError& error) {
    Complain(error.message + UsageHint(language));
    return kExitUsage;
  }
  if (options.help || options.version) {
    const std::string text = options.help ? kCliUsage : std::string(kProgram) + " " TOLVANE_VERSION "\n" + kLicenceLines;
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 || !outputOpen) {
      Complain(ProblemMessage(CliProblem::kStatusUnwritable, outputOpen ? errno : EBADF, language));
      return kExitWriteFailed;
    }
    return kExitDone;
  }
  if (options.findQuery) return RunFind(options, outputOpen, language);
  if (!outputOpen && !options.quiet) {
    Complain(ProblemMessage(CliProblem::kStatusClosed, 0, language));
    return kExitWriteFailed;
  }
  if (!HasSpareDescriptors(kFontDescriptors)) {
    Complain(ProblemMessage(CliProblem::kDescriptorLimit, EMFILE, language));
    return kExitWriteFailed;
  }
  CatchStopSignals();
  return Run(options, language);
}
}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    // Out of memory anywhere, in the drawing threads too: the files in place
    // are whole, the rest are not written, and the command says so.
    Complain(ProblemMessage(CliProblem::kOutOfMemory, ENOMEM, LanguageFromEnvironment()));
    return kExitWriteFailed;
  }
}
