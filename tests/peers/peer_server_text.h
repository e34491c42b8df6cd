#pragma once

// Reading the client's server texts ("key=value;" pairs) on the peers' side.

#include <string>

// The value of aKey (at the text's start or after a ';'), empty when missing or unended.
std::string peer_text_value(const std::string& aText, const std::string& aKey);
