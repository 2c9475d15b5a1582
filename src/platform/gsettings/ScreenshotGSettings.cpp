// ScreenshotSettings' side in GIO.
// GIO before any Qt header: Qt's `signals` keyword would break a GIO struct field.
#include <gio/gio.h>

#include "platform/ScreenshotSettings.h"

#include <memory>

namespace {

constexpr const char* schemaId = quillane::ScreenshotSettings::schemaId;
constexpr const char* folderKey = quillane::ScreenshotSettings::folderKey;

struct SchemaRelease {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantRelease {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};

using SchemaHandle = std::unique_ptr<GSettingsSchema, SchemaRelease>;
using SettingsHandle = std::unique_ptr<GSettings, ObjectRelease>;
using VariantHandle = std::unique_ptr<GVariant, VariantRelease>;

// The schema, only when it carries the folder key as a string.
SchemaHandle installedSchema() {
    // The default source is borrowed, so it gets no handle. It is null when no schemas are
    // installed at all.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return {};
    SchemaHandle schema(g_settings_schema_source_lookup(source, schemaId, TRUE));
    // GLib aborts the process when asked for a key the schema lacks, so this test has to come
    // before the key is fetched.
    if (!schema || !g_settings_schema_has_key(schema.get(), folderKey))
        return {};
    GSettingsSchemaKey* key = g_settings_schema_get_key(schema.get(), folderKey);
    // The value type belongs to the key, so it is compared before the key is released.
    const bool isString =
        g_variant_type_equal(g_settings_schema_key_get_value_type(key), G_VARIANT_TYPE_STRING);
    g_settings_schema_key_unref(key);
    return isString ? std::move(schema) : SchemaHandle{};
}

// Made from the schema object itself, so GSettings never looks the schema up by name.
SettingsHandle openSettings() {
    SchemaHandle schema = installedSchema();
    if (!schema)
        return {};
    // Null backend and path mean the default backend and the schema's own path. GSettings holds
    // its own reference to the schema, so the local handle can go on return.
    return SettingsHandle(g_settings_new_full(schema.get(), nullptr, nullptr));
}

QString stringOf(GVariant* variant) {
    return QString::fromUtf8(g_variant_get_string(variant, nullptr));
}

} // namespace

extern "C" Q_DECL_EXPORT bool quillane_screenshot_available() {
    return bool(installedSchema());
}

extern "C" Q_DECL_EXPORT std::optional<QString> quillane_screenshot_folder() {
    SettingsHandle settings = openSettings();
    if (!settings)
        return std::nullopt;
    // The value in effect: the schema's default when the user has set none.
    VariantHandle value(g_settings_get_value(settings.get(), folderKey));
    return stringOf(value.get());
}

extern "C" Q_DECL_EXPORT std::optional<QString> quillane_screenshot_user_folder() {
    SettingsHandle settings = openSettings();
    if (!settings)
        return std::nullopt;
    // Null while the user has set nothing, even though the schema has a default to fall back on.
    VariantHandle value(g_settings_get_user_value(settings.get(), folderKey));
    if (!value)
        return std::nullopt;
    return stringOf(value.get());
}

extern "C" Q_DECL_EXPORT bool quillane_screenshot_set_folder(const QString& value) {
    SettingsHandle settings = openSettings();
    // False when the key is not writable. The UTF-8 temporary lives until the call returns.
    return settings && g_settings_set_string(settings.get(), folderKey, value.toUtf8().constData());
}

extern "C" Q_DECL_EXPORT bool quillane_screenshot_reset_folder() {
    SettingsHandle settings = openSettings();
    // The reset itself reports nothing, so writability is asked first to have a result to return.
    if (!settings || !g_settings_is_writable(settings.get(), folderKey))
        return false;
    g_settings_reset(settings.get(), folderKey);
    return true;
}

extern "C" Q_DECL_EXPORT void quillane_screenshot_sync() {
    // Writes reach the default backend asynchronously; this blocks until the pending ones are
    // done.
    g_settings_sync();
}
