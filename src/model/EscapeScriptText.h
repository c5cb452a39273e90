#pragma once

#include <QString>

// Makes a text safe to stand between quotes in a script line, so that the
// script shows exactly what the author typed. A backslash that already
// escapes a quote, an apostrophe or another backslash stays with it as a
// pair; every other backslash (before any other character, or at the end)
// stands for itself and is doubled; a quote or apostrophe that no pair holds
// gets its backslash. Escaping what is already escaped changes nothing, so a
// text survives any number of load-and-save cycles unchanged.
QString EscapeScriptText(const QString& text);
