// Writes tolvane-cli's bash completion to standard output, from the option
// parser's own table, so that the completion knows every option the command
// takes and each fixed list of values. Run by the build.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CliOptions.h"

namespace {

using tolvane::CliOptionEntry;
using tolvane::OptionValue;

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The case pattern of an option's spellings: "--format|-f".
std::string Spellings(const CliOptionEntry& entry) {
  return "--" + entry.name + (entry.letter ? std::string("|-") + entry.letter : "");
}

// How the value of an option is completed: nothing where it is the user's
// to type. Names of folders and files are quoted as names by bash.
std::string ValueCompletion(const CliOptionEntry& entry) {
  const std::string asNames = "compopt -o filenames 2>/dev/null; ";
  switch (entry.value) {
    case OptionValue::kChoice: return "COMPREPLY=($(compgen -W '" + Join(entry.choices) + "' -- \"$value\"))";
    case OptionValue::kFolder: return asNames + "COMPREPLY=($(compgen -d -- \"$value\"))";
    case OptionValue::kFile: return asNames + "COMPREPLY=($(compgen -f -- \"$value\"))";
    case OptionValue::kText:
    case OptionValue::kNone: break;
  }
  return "COMPREPLY=()";
}

std::string Script(const std::vector<CliOptionEntry>& entries) {
  std::vector<std::string> longNames, valueSpellings;
  std::string valueCases;
  for (const CliOptionEntry& entry : entries) {
    longNames.push_back("--" + entry.name + (entry.value == OptionValue::kNone ? "" : "="));
    if (entry.value == OptionValue::kNone) continue;
    valueSpellings.push_back(Spellings(entry));
    valueCases += "        " + Spellings(entry) + ") " + ValueCompletion(entry) + " ;;\n";
  }
  std::string valueOptions;
  for (const std::string& spelling : valueSpellings) valueOptions += (valueOptions.empty() ? "" : "|") + spelling;

  return "# bash completion for tolvane-cli: its options, the values of those that\n"
         "# take a fixed list, folders for --out and files for --font.\n"
         "# Generated from the command's option table; do not edit.\n"
         "_tolvane_cli()\n"
         "{\n"
         "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
         "    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "    local option= value= prefix=\n"
         "    # With = among the word breaks (bash's default), --format=p comes as\n"
         "    # the words --format, = and p; without, as one word.\n"
         "    if [[ $cur == = ]]; then\n"
         "        option=$prev\n"
         "    elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then\n"
         "        option=${COMP_WORDS[COMP_CWORD-2]} value=$cur\n"
         "    elif [[ $cur == --*=* ]]; then\n"
         "        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=\n"
         "    else\n"
         "        case $prev in\n"
         "            " + valueOptions + ") option=$prev value=$cur ;;\n"
         "        esac\n"
         "    fi\n"
         "    if [[ -n $option ]]; then\n"
         "        case $option in\n" +
         valueCases +
         "        *) COMPREPLY=() ;;\n"
         "        esac\n"
         "        [[ -n $prefix ]] && COMPREPLY=(\"${COMPREPLY[@]/#/$prefix}\")\n"
         "        return 0\n"
         "    fi\n"
         "    if [[ $cur == -* ]]; then\n"
         "        COMPREPLY=($(compgen -W '" + Join(longNames) + "' -- \"$cur\"))\n"
         "        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
         "        return 0\n"
         "    fi\n"
         "    # Code points and ranges are the user's to type.\n"
         "    COMPREPLY=()\n"
         "}\n"
         "complete -F _tolvane_cli tolvane-cli\n";
}

}  // namespace

int main() {
  const std::string script = Script(tolvane::CliOptionEntries());
  return std::fputs(script.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
