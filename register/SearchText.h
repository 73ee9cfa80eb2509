#pragma once
// Search as you type over the sites: each site keeps one lower-case text of what the
// operator may look for (its name, address, customer, group and IMEI, and the phone
// numbers of the connections in its newest version), and a search asks that every
// word typed appears in it.
#include "image/ConfigurationImage.h"

#include <string>
#include <vector>

namespace tarnex::reg {

// The words of a search, in lower case (Cyrillic too).
std::vector<std::string> SearchWords(const std::string& typed);

// The site's searchable text: `parts` (name, address, customer, group, IMEI) and the
// connections' phone numbers in `head`, lower case, one per line.
std::string SearchText(const std::vector<std::string>& parts, const ConfigurationImage& head);

// `text` for a LIKE pattern with '!' as the escape: '%', '_' and '!' stand for themselves.
std::string LikeEscaped(const std::string& text);

} // namespace tarnex::reg
