#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace tolvane {

// `bytes` in base64 (RFC 4648, with padding), as a data: address holds them.
std::string Base64(std::span<const std::uint8_t> bytes);

}  // namespace tolvane
