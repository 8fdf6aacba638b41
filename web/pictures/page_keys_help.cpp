#include "page_keys_help.h"

#include "json_text.h"
#include "keys_help.h"

namespace tarvel {

namespace {

std::string Json(const KeysHelp& help) {
    std::string sections;
    for (const KeysHelpSection& section : help.sections) {
        std::string rows;
        for (const KeysHelpRow& row : section.rows) {
            rows += (rows.empty() ? "[" : ",[") + JsonQuote(row.keys) + "," +
                    JsonQuote(row.action) + "]";
        }
        sections += (sections.empty() ? "" : ",") + std::string("{\"heading\":") +
                    JsonQuote(section.heading) + ",\"rows\":[" + rows + "]}";
    }
    return "{\"caption\":" + JsonQuote(help.caption) + ",\"sections\":[" + sections + "]}";
}

}  // namespace

std::string KeysHelpJson() {
    return "[" + Json(OrbitDiagramKeysHelp()) + "," + Json(ExplorerKeysHelp()) + "]";
}

}  // namespace tarvel
