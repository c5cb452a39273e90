#pragma once

#include <QString>

// Makes a text safe to stand between quotes in a script line: a backslash goes
// before every double quote and apostrophe that has none. A quote that is
// already escaped is left alone, so a text survives any number of
// load-and-save cycles without gaining backslashes.
QString EscapeScriptText(const QString& text);
