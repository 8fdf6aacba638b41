#pragma once
// What F1 lists in the orbit diagram and in the explorer: each window's keys
// and mouse actions, in the words of the README's tables.

#include <string>
#include <vector>

namespace tarvel {

struct KeysHelpRow {
    std::string keys;  // "Backspace / Home", "click or drag in the cobweb"
    std::string action;
};

// Rows under a heading; the window's own rows come first, under none.
struct KeysHelpSection {
    std::string heading;
    std::vector<KeysHelpRow> rows;
};

struct KeysHelp {
    std::string caption;  // the help window's
    std::vector<KeysHelpSection> sections;
};

KeysHelp OrbitDiagramKeysHelp();
KeysHelp ExplorerKeysHelp();

}  // namespace tarvel
