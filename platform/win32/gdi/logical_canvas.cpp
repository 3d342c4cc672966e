#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/document_text.h"

namespace platform::gdi {

LogicalCanvas::LogicalCanvas(HDC hdc)
{
    std::shared_ptr<DeviceContext> dc = lookup_dc(hdc);
    if (!dc || !dc->target.cr)
        return;
    RegionPtr area = dc->effective_clip();
    if (cairo_region_is_empty(area.get()))
        return;
    m_dc = std::move(dc);
    DeviceContext& context = *m_dc;
    context.begin_draw();
    m_cr = context.target.cr.get();
    cairo_save(m_cr);
    clip_to_region(m_cr, area.get());
    // device = (logical - window origin) * viewport extent / window extent + viewport origin,
    // unrounded, so that text placed in fractions of a logical unit keeps its position.
    const DcState& state = context.state;
    cairo_translate(m_cr, state.viewport_org.x, state.viewport_org.y);
    cairo_scale(m_cr, double(state.viewport_ext.cx) / double(state.window_ext.cx),
                double(state.viewport_ext.cy) / double(state.window_ext.cy));
    cairo_translate(m_cr, -state.window_org.x, -state.window_org.y);
}

LogicalCanvas::~LogicalCanvas()
{
    if (!m_cr)
        return;
    cairo_restore(m_cr);
    m_dc->end_draw();
}

} // namespace platform::gdi
