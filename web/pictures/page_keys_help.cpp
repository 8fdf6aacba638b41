/*
 * Builds one JSON text by walking the two help structures, caption to sections to rows, and
 * quoting each string as it is appended.
 */
#include "page_keys_help.h"

#include "json_text.h"
#include "keys_help.h"

namespace tarvel {

namespace {

// Appended piece by piece: GCC 12's -Wrestrict misreads chains of
// std::string additions that start from a literal.
std::string Json(const KeysHelp& help) {
    std::string json = "{\"caption\":";
    json += JsonQuote(help.caption);
    json += ",\"sections\":[";
    bool firstSection = true;
    for (const KeysHelpSection& section : help.sections) {
        // A later element brings its own comma, so an empty list gives [] and none ends in a
        // comma.
        json += firstSection ? "{\"heading\":" : ",{\"heading\":";
        firstSection = false;
        json += JsonQuote(section.heading);
        json += ",\"rows\":[";
        // Declared inside the loop so that every section starts its rows without a comma.
        bool firstRow = true;
        for (const KeysHelpRow& row : section.rows) {
            json += firstRow ? "[" : ",[";
            firstRow = false;
            json += JsonQuote(row.keys);
            json += ',';
            json += JsonQuote(row.action);
            json += ']';
        }
        json += "]}";
    }
    json += "]}";
    return json;
}

}  // namespace

std::string KeysHelpJson() {
    std::string json = "[";
    json += Json(OrbitDiagramKeysHelp());
    json += ',';
    json += Json(ExplorerKeysHelp());
    json += ']';
    return json;
}

}  // namespace tarvel
