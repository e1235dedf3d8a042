// VARIANT helpers.
#include <oleauto.h>

// Resets variants and frees what they own, going by the type tag alone.
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

void VariantInit(VARIANTARG* variant) {
  if (variant != nullptr) variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  // A by-reference variant borrows its target, so nothing is freed.
  if ((variant->vt & VT_BYREF) == 0) {
    switch (variant->vt) {
      case VT_BSTR:
        SysFreeString(variant->bstrVal);
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        if (variant->punkVal != nullptr) variant->punkVal->Release();
        break;
      case VT_EMPTY:
      case VT_NULL:
      case VT_I2:
      case VT_I4:
      case VT_ERROR:
      case VT_BOOL:
      case VT_UI4:
      case VT_INT:
        break;
      default:
        // An unknown type leaves the variant unchanged, tag included, so its content isn't
        // silently lost.
        return DISP_E_BADVARTYPE;
    }
  }
  variant->vt = VT_EMPTY;
  return S_OK;
}
