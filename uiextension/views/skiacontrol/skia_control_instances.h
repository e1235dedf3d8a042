// The Skia-painted forms of the framework controls, instantiated once in
// skia_control_instances.cc.
#pragma once

#include "uiextension/views/skiacontrol/skia_control.h"
#include "uiframework/control/check_box.h"
#include "uiframework/control/combo.h"
#include "uiframework/control/container.h"
#include "uiframework/control/control.h"
#include "uiframework/control/edit.h"
#include "uiframework/control/label.h"
#include "uiframework/control/list.h"
#include "uiframework/control/list_container_element.h"
#include "uiframework/control/list_header.h"
#include "uiframework/control/list_label_element.h"
#include "uiframework/control/option.h"
#include "uiframework/control/progress.h"
#include "uiframework/control/rich_edit.h"
#include "uiframework/control/text.h"
#include "uiframework/layout/horizontal_layout.h"
#include "uiframework/layout/tab_layout.h"
#include "uiframework/layout/tile_layout.h"
#include "uiframework/layout/vertical_layout.h"

namespace uiext {

// Declares that the listed SkiaControl types are instantiated elsewhere, so a source that includes
// this header does not generate their non-inline members again and links to the single set
// instead. The base control headers are included because each base class must be complete before
// the template can derive from it. The aliases below name the same types and create no new ones.
extern template class SkiaControl<uifw::CControlUI, false>;
// The flag is part of the type: SkiaControl<uifw::CEditUI, false> would be an unrelated class, not
// covered by this line and instantiated wherever it is used.
extern template class SkiaControl<uifw::CEditUI, true>;
extern template class SkiaControl<uifw::CRichEditUI, true>;
extern template class SkiaControl<uifw::CHorizontalLayoutUI, true>;
extern template class SkiaControl<uifw::CVerticalLayoutUI, true>;
// The flag does not follow from the kind of base: this container has false while the horizontal
// and vertical layouts above have true. Take it from this list instead of guessing it.
extern template class SkiaControl<uifw::CContainerUI, false>;
extern template class SkiaControl<uifw::COptionUI, true>;
extern template class SkiaControl<uifw::CLabelUI, false>;
extern template class SkiaControl<uifw::CListHeaderUI, true>;
extern template class SkiaControl<uifw::CComboUI, false>;
extern template class SkiaControl<uifw::CTextUI, false>;
extern template class SkiaControl<uifw::CTabLayoutUI, false>;
extern template class SkiaControl<uifw::CProgressUI, false>;
// Its alias is CList2ExUI, with a 2 that the base name does not have.
extern template class SkiaControl<uifw::CListUI, true>;
extern template class SkiaControl<uifw::CListContainerElementUI, true>;
extern template class SkiaControl<uifw::CListLabelElementUI, false>;
extern template class SkiaControl<uifw::CTileLayoutUI, false>;
// A further control needs a line here, the same line without extern in the .cc file, and an alias
// with the same flag. With the extern line alone, the program can compile and then fail at link
// time for want of the members.
extern template class SkiaControl<uifw::CCheckBoxUI, true>;

// Named after their factory names.
using CControlExUI = SkiaControl<uifw::CControlUI, false>;
using CEditExUI = SkiaControl<uifw::CEditUI, true>;
using CRichEditExUI = SkiaControl<uifw::CRichEditUI, true>;
using CHorizontalLayoutExUI = SkiaControl<uifw::CHorizontalLayoutUI, true>;
using CVerticalLayoutExUI = SkiaControl<uifw::CVerticalLayoutUI, true>;
using CContainerExUI = SkiaControl<uifw::CContainerUI, false>;
using COptionExUI = SkiaControl<uifw::COptionUI, true>;
using CLabelExUI = SkiaControl<uifw::CLabelUI, false>;
using CListHeaderExUI = SkiaControl<uifw::CListHeaderUI, true>;
using CComboExUI = SkiaControl<uifw::CComboUI, false>;
using CTextExUI = SkiaControl<uifw::CTextUI, false>;
using CTabLayoutExUI = SkiaControl<uifw::CTabLayoutUI, false>;
using CProgressExUI = SkiaControl<uifw::CProgressUI, false>;
using CList2ExUI = SkiaControl<uifw::CListUI, true>;
using CListContainerElementExUI = SkiaControl<uifw::CListContainerElementUI, true>;
using CListLabelElementExUI = SkiaControl<uifw::CListLabelElementUI, false>;
using CTileLayoutExUI = SkiaControl<uifw::CTileLayoutUI, false>;
using CCheckBoxExUI = SkiaControl<uifw::CCheckBoxUI, true>;

}  // namespace uiext
