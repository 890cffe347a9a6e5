#pragma once
// The widget side of the prompt seam (platform/dialogs.h): real Qt message
// boxes, input boxes, file dialogs, folder chooser, browser links, started
// programs and printing.
namespace dialog {

// Registers the real dialogs as the seam's default (once, at start-up; the
// program and the test runner both call it). Tests still install their own.
void useQtDialogs();

}  // namespace dialog
