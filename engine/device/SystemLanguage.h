#pragma once
// The device's system language as a name ("English", "ChineseSimplified", ...),
// worked out from a locale string. Pure functions: each platform hands in the
// locale it knows (the environment here, the platform's preferred locales
// elsewhere).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Turns a POSIX locale ("tr_TR.UTF-8@euro", "zh_TW", "C") or a language tag
// ("pt-BR", "zh-Hant-HK") into a language name. The encoding and modifier are
// ignored and case does not matter. Chinese is told apart by script first
// (Hans, Hant), then by region (CN, SG simplified; TW, HK, MO traditional);
// Chinese with neither is plain "Chinese". "C", "POSIX", an empty string and
// any language without a name give "English".
std::string languageFromLocale(std::string_view locale);

// As languageFromLocale, but a locale of a language without a name (or no
// language at all, as "" or "xx_XX") gives nothing instead of English: for a
// language asked for by name, where falling back would hide a typing error.
// "C" and "POSIX" are English, as they are for the messages of any program.
std::optional<std::string> knownLanguageFromLocale(std::string_view locale);

// The shortest locale that gives the language name: "de" for "German",
// "zh_CN" and "zh_TW" for the two Chinese; empty for a name it does not give.
std::string localeOfLanguage(std::string_view name);

// Looks up one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The process's own environment.
const char* environmentVariable(const char* name);

// The locale that governs the interface's messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty, else an empty string.
std::string localeFromEnvironment(const EnvironmentLookup& lookup = environmentVariable);

}  // namespace engine
