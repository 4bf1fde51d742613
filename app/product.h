#pragma once

// The product's own values, set in this one place.
namespace fixora::product {

inline constexpr const char* kApplicationTitle = "Fixora Online - Eksport z DRUV";
inline constexpr const char* kHostName = "fixora.online";
inline constexpr const char* kWebAddress = "https://fixora.online";
inline constexpr const char* kSupportEmail = "pomoc@fixora.online";

}  // namespace fixora::product
