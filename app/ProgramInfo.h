#pragma once

namespace tolvane {

// The copyright and licence lines both programs print after their version.
inline constexpr const char* kLicenceLines =
    "Copyright (C) 2026 the Tolvane authors.\n"
    "License: MIT (see /usr/share/doc/tolvane-cli/copyright).\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace tolvane
