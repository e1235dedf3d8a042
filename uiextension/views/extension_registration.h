// RegisterExtensionControls: makes the Skia-painted controls, the extension views and the short
// layout names known to the control factory.
#pragma once

namespace uiext {

// Registers every extension control class under its "C<element>UI" name. The factory keeps the
// first creator of a name, so a second call changes nothing.
void RegisterExtensionControls();

}  // namespace uiext
