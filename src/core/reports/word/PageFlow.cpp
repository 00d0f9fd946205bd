#include "core/reports/word/PageFlow.h"

#include <cmath>

namespace korvan {

void PageFlow::breakPage()
{
    if (m_used > 0) {
        ++m_page;
        m_used = 0;
    }
}

void PageFlow::flow(double points)
{
    m_used += points;
    if (m_used > m_height) {
        const double over = std::floor(m_used / m_height);
        m_page += int(over);
        m_used -= over * m_height;
    }
}

void PageFlow::place(double points)
{
    if (m_used + points > m_height)
        breakPage();
    flow(points);
}

void PageFlow::heading(double points, double following)
{
    if (m_used + points + following > m_height)
        breakPage();
    flow(points);
}

} // namespace korvan
