// The Skia-painted forms of the framework controls, instantiated once for the whole program.
#include "uiextension/views/skiacontrol/skia_control_instances.h"

namespace uiext {

// Generates the code of SkiaControl for eighteen pairs of base control and flag, which the extern
// declarations in the header tell other sources to link to. An explicit instantiation compiles the
// ordinary members even if nobody calls them, so each base must support all that the template
// uses. Base and flag must match the header line for line.
template class SkiaControl<uifw::CControlUI, false>;
template class SkiaControl<uifw::CEditUI, true>;
template class SkiaControl<uifw::CRichEditUI, true>;
template class SkiaControl<uifw::CHorizontalLayoutUI, true>;
template class SkiaControl<uifw::CVerticalLayoutUI, true>;
template class SkiaControl<uifw::CContainerUI, false>;
template class SkiaControl<uifw::COptionUI, true>;
template class SkiaControl<uifw::CLabelUI, false>;
template class SkiaControl<uifw::CListHeaderUI, true>;
template class SkiaControl<uifw::CComboUI, false>;
template class SkiaControl<uifw::CTextUI, false>;
template class SkiaControl<uifw::CTabLayoutUI, false>;
template class SkiaControl<uifw::CProgressUI, false>;
template class SkiaControl<uifw::CListUI, true>;
template class SkiaControl<uifw::CListContainerElementUI, true>;
template class SkiaControl<uifw::CListLabelElementUI, false>;
template class SkiaControl<uifw::CTileLayoutUI, false>;
template class SkiaControl<uifw::CCheckBoxUI, true>;

}  // namespace uiext
