/*
 * Assembles the icon from one PNG per size, the path made from the edge length: 16 gives
 * :/icons/tarvel-16.png.
 */
#include "app_icon.h"

#include "dialog_templates.h"

namespace tarvel {

QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(
            QStringLiteral(":/icons/tarvel-") + QString::number(size) + QStringLiteral(".png"),
            QSize(size, size));
    }
    return icon;
}

QIcon LoadIconResource(std::string_view name) {
    return name == kMainFrameIconName ? ApplicationIcon() : QIcon();
}

}  // namespace tarvel
