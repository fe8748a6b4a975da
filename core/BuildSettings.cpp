/*
 * Keeps one process-wide BuildSettings, built on first use from the compiled-in Brand values.
 * Get() hands out a reference to it and Set() overwrites it in place, so every later read through
 * Get(), including a reference taken earlier, sees the new values.
 */
#include "BuildSettings.h"

#include "Brand.h"

QStringList BuildSettings::LanguageList() const {
    // Keeping empty parts means "a&&b" gives three entries, and an empty string gives a list with
    // one empty entry rather than an empty list.
    return languages.split('&', Qt::KeepEmptyParts);
}

BuildSettings BuildSettings::Compiled() {
    BuildSettings b;
    b.publisher = Brand::publisher;
    b.site = Brand::site;
    b.app = Brand::app;
    b.content = Brand::content;
    b.lang = Brand::lang;
    b.accent = Brand::accent;
    b.sidebar = Brand::sidebar;
    b.heading = Brand::heading;
    b.text = Brand::text;
    b.highlight = Brand::highlight;
    b.highlightText = Brand::highlightText;
    b.submit = Brand::submit;
    b.warning = Brand::warning;
    b.handleStart = Brand::handleStart;
    b.handleEnd = Brand::handleEnd;
    b.link = Brand::link;
    b.iconVariant = Brand::iconVariant;
    b.languages = Brand::languages;
    b.extraCa = Brand::extraCa;
    return b;
}

namespace {
BuildSettings& Current() {
    // The function-local static is built on the first call, so the Brand values are copied only
    // when Get() or Set() is first used.
    static BuildSettings current = BuildSettings::Compiled();
    return current;
}
}  // namespace

const BuildSettings& BuildSettings::Get() {
    return Current();
}

void BuildSettings::Set(const BuildSettings& settings) {
    Current() = settings;
}
