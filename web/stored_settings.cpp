/*
 * Turns settings between a JSON text and an in-memory map keyed by section and key. Reading lets
 * the browser's own parser check the shape and hands the entries over as one flat list of triples;
 * writing builds the text by hand with JsonText. A merge reads, overlays the changes and writes
 * everything again, so what reading rejects is lost from the merged text.
 */
#include "web/stored_settings.h"

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <vector>

#include "common/file_error.h"
#include "common/product.h"

// [section, key, value, section, key, value, ...], or null for a damaged text.
EM_JS(emscripten::EM_VAL, fa3_settings_entries, (const char* text, size_t size), {
  function isObject(v) { return v !== null && typeof v === 'object' && !Array.isArray(v); }
  var parsed;
  try {
    parsed = JSON.parse(UTF8ToString(text, size));
  } catch (e) {
    return Emval.toHandle(null);
  }
  if (!isObject(parsed)) return Emval.toHandle(null);
  var out = [];
  var sections = Object.keys(parsed);
  for (var s = 0; s < sections.length; ++s) {
    var inner = parsed[sections[s]];
    if (!isObject(inner)) return Emval.toHandle(null);
    var keys = Object.keys(inner);
    for (var k = 0; k < keys.length; ++k) {
      // A single value that is no text rejects the whole object, so no half-read settings reach
      // the caller.
      if (typeof inner[keys[k]] !== 'string') return Emval.toHandle(null);
      out.push(sections[s], keys[k], inner[keys[k]]);
    }
  }
  return Emval.toHandle(out);
});

namespace fa3 {

StoredSettings ReadStoredSettings(const std::string& text) {
  StoredSettings result;
  // Must come before parsing: JSON.parse fails on an empty text, which would turn a first start
  // into damage.
  if (text.empty()) return result;
  if (text.size() > kLargestStoredSettings) {
    result.damaged = true;
    return result;
  }
  const emscripten::val entries = emscripten::val::take_ownership(fa3_settings_entries(text.data(), text.size()));
  if (entries.isNull()) {
    result.damaged = true;
    return result;
  }
  const std::vector<std::string> flat = emscripten::vecFromJSArray<std::string>(entries);
  for (size_t k = 0; k + 2 < flat.size(); k += 3) result.values[{flat[k], flat[k + 1]}] = flat[k + 2];
  return result;
}

std::string StoredSettingsText(const MemorySettingsStore::Values& values) {
  std::string out = "{";
  const std::string* section = nullptr;
  for (const auto& [where, value] : values) {
    // Relies on the entries of a section being neighbours; a section opened twice would lose its
    // first half when parsed again.
    if (!section || *section != where.first) {
      out += section ? "}," : "";
      out += JsonText(where.first) + ":{";
      section = &where.first;
    } else {
      out += ",";
    }
    out += JsonText(where.second) + ":" + JsonText(value);
  }
  out += section ? "}}" : "}";
  return out;
}

std::string MergeStoredSettings(const std::string& stored, const WrittenSettings& changes) {
  // The damaged flag is not looked at: values is empty then, so only the changes are written.
  StoredSettings merged = ReadStoredSettings(stored);
  for (const auto& [section, values] : changes)
    for (const auto& [key, value] : values) merged.values[{section, key}] = value;
  return StoredSettingsText(merged.values);
}

std::string DamagedSettingsNotice() {
  return std::string("Die im Browser gespeicherten Einstellungen können nicht gelesen werden: Sie sind beschädigt.\n\n"
                     "Sie sind unter ") +
         QuotedName(kDamagedSettingsKey) + " aufbewahrt; " + product::kAppName + " beginnt mit neuen Einstellungen.";
}

}  // namespace fa3
