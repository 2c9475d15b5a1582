/*
 * Turns the styles of the tools into one JSON object and back, through the shared defaults.
 * record() and styleFrom() are the two directions, and isSound() guards both: save leaves out a
 * record that fails it, while load gives up the whole store. The member lists, record() and
 * styleFrom() must name the same members.
 */
#include "editor/EditorStyleStore.h"

#include "editor/SystemColour.h"
#include "platform/Defaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

namespace quillane {

namespace {

// A name added here makes isSound refuse records stored without it, and load then returns no
// styles.
const char* const numberMembers[] = {"width", "fontSize", "blockSize", "opacity", "red", "green", "blue", "alpha"};
const char* const boolMembers[] = {"isFilled", "isBold", "isItalic"};

QJsonObject record(const ToolStyle& style) {
    // An invalid colour is stored as the system red, so the record still has four usable channels.
    QColor colour = style.color.isValid() ? style.color.toRgb() : SystemColour::colour(SystemColour::red);
    return QJsonObject{
        {"width", style.width},       {"fontSize", style.fontSize}, {"blockSize", style.blockSize},
        {"opacity", style.opacity},   {"isFilled", style.isFilled}, {"isBold", style.isBold},
        {"isItalic", style.isItalic}, {"red", colour.redF()},        {"green", colour.greenF()},
        {"blue", colour.blueF()},     {"alpha", colour.alphaF()},
    };
}

bool isSound(const QJsonObject& record) {
    for (const char* member : numberMembers) {
        const QJsonValue value = record.value(QLatin1String(member));
        // A missing member is undefined, not a double, so it fails here too.
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return false;
    }
    for (const char* member : boolMembers)
        if (!record.value(QLatin1String(member)).isBool())
            return false;
    return true;
}

ToolStyle styleFrom(const QJsonObject& record, EditorTool tool) {
    // Starts from the tool's defaults, so whatever the record does not hold keeps its default
    // value.
    ToolStyle style = EditorTools::defaultStyle(tool);
    style.color = QColor::fromRgbF(float(record["red"].toDouble()), float(record["green"].toDouble()),
                                   float(record["blue"].toDouble()), float(record["alpha"].toDouble()));
    style.width = record["width"].toDouble();
    style.fontSize = record["fontSize"].toDouble();
    style.blockSize = record["blockSize"].toDouble();
    style.opacity = record["opacity"].toDouble();
    style.isFilled = record["isFilled"].toBool();
    style.isBold = record["isBold"].toBool();
    style.isItalic = record["isItalic"].toBool();
    return style;
}

} // namespace

EditorStyleStore::Styles EditorStyleStore::load() {
    const std::optional<QByteArray> bytes = Defaults::shared().data(key);
    if (!bytes)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    // Every record is checked before one is used, so a bad record under an unknown tool name also
    // empties the result.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isObject() || !isSound(it.value().toObject()))
            return {};
    Styles styles;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<EditorTool> tool = EditorTools::fromRawValue(it.key());
        // A sound record under an unknown name is passed over, and the others still load.
        if (tool && *tool != EditorTool::eyedropper)
            styles.insert(*tool, styleFrom(it.value().toObject(), *tool));
    }
    return styles;
}

void EditorStyleStore::save(const Styles& styles) {
    QJsonObject object;
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        if (it.key() == EditorTool::eyedropper)
            continue;
        // JSON cannot hold a number that is not finite; such a record is not written.
        const QJsonObject one = record(it.value());
        // Qt would write such a number as null, and the next load would then reject all the
        // styles, not just this one.
        if (isSound(one))
            object.insert(EditorTools::rawValue(it.key()), one);
    }
    // Replaces the whole stored value: a tool absent from `styles` loses its record, and an empty
    // hash stores an empty object.
    Defaults::shared().set(key, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace quillane
