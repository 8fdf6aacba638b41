#pragma once
// The desktop's lists of keys and mouse actions (the orbit diagram's and the
// explorer's F1), as JSON for the page's help panel: an array of windows,
// each {caption, sections: [{heading, rows: [[keys, action], ...]}]}.
#include <string>

namespace tarvel {

std::string KeysHelpJson();

}  // namespace tarvel
