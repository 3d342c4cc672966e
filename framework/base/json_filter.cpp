#include "framework/base/x_json_value.h"

namespace {

/// The comparison a condition's "op" asks for.
enum FilterOp {
    filterEqual = 0,
    filterLess = 1,
    filterGreater = 2,
    filterNotGreater = 3,
    filterNotLess = 4,
    filterNotEqual = 5,
};

BOOL Holds(int nOp, const XJsonValue& field, const XJsonValue& value)
{
    switch (nOp) {
    case filterEqual:
        return field.Equals(value);
    case filterLess:
        return field.IsLess(value);
    case filterGreater:
        return field.IsGreater(value);
    case filterNotGreater:
        return !field.IsGreater(value);
    case filterNotLess:
        return !field.IsLess(value);
    case filterNotEqual:
        return !field.Equals(value);
    default:
        // An op this reader does not know rejects the row rather than let it through unfiltered.
        return FALSE;
    }
}

} // namespace

BOOL XJsonValue::MatchesFilter(const XJsonValue& row) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const XJsonValue& condition = GetAt(i);
        // The missing value is shared per thread: the row's field is checked before the next
        // lookup can reuse it.
        const XJsonValue& field = row.Get(condition.m_strName);
        if (field.m_nType == typeMissing)
            return FALSE;
        if (!Holds(condition.Get("op").GetInt(), field, condition.Get("value")))
            return FALSE;
    }
    return TRUE;
}
