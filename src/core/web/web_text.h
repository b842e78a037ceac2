#pragma once

#include <string>
#include <string_view>

namespace zarvo::web {

/// A value for a query string: letters, digits and "-._~" stay, a blank becomes "+", every
/// other byte "%XX". "&", "#", "=" and "+" in a name cannot change the query.
std::string EncodeQueryValue(std::string_view value);

/// "%XX" escapes decoded (a "%" without two hex digits stays as it is); "+" is kept.
std::string UrlDecode(std::string_view text);

/// HTML character references decoded to UTF-8: the named ones of the pages read here
/// ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&nbsp;", the suit names, accented letters
/// of Western names) and every numeric one ("&#233;", "&#xE9;"). Unknown names stay as
/// they are.
std::string DecodeHtmlEntities(std::string_view text);

/// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace zarvo::web
