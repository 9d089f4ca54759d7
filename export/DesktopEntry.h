#pragma once
#include <string>
#include <string_view>

namespace tolvane {

// Whether `id` can name a desktop application: reverse DNS as desktop
// entries and D-Bus names have it, at least two elements of ASCII letters,
// digits, '_' and '-' joined by '.', none empty or beginning with a digit,
// 255 characters at most. Such a name holds no '/' and no "..", so it is a
// plain file name.
bool IsAppId(std::string_view id);

// ID.desktop: an application entry whose Icon is `id` and Name `name`; its
// Exec line is a placeholder for the app's own command.
std::string DesktopEntryStub(const std::string& id, const std::string& name);

// INSTALL.txt: how to put the icons where the desktop finds them, for one
// user or for all, without an index.theme of their own.
std::string DesktopInstallNote(const std::string& id);

}  // namespace tolvane
