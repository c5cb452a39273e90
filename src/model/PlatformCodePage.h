#pragma once

// The code page converter of the platform the program is built for: the
// one place that picks it.
#ifdef Q_OS_WIN
#include "WindowsCodePage.h"
using PlatformCodePage = WindowsCodePage;
#else
#include "IconvCodePage.h"
using PlatformCodePage = IconvCodePage;
#endif
