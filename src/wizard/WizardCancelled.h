#pragma once

// Set by the menu before it shows a step and cleared by the step just before
// it closes on completion: the one way a step tells the menu it was finished.
inline bool WizardCancelled = false;
