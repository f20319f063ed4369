/*
 * Walks a view tree recursively, writing each view before its subviews, and both prints and
 * returns the collected text.
 */
#include "core/shell/BNDebugVBUtility.h"

#include "platform/ui/View.h"

#include <QTextStream>

namespace {

void explore(const platform::View* view, int level, QString& out)
{
    out += QString(level, QLatin1Char('-')) + QString::fromLatin1(view->metaObject()->className()) + QLatin1Char('\n');
    for (const platform::View* sub : view->subviews())
        explore(sub, level + 1, out);
}

} // namespace

QString BNDebugVBUtility::exploreSubviewsOnView(const platform::View* view, int level)
{
    QString out;
    // A null view gives an empty text, since explore dereferences its argument at once.
    if (view)
        explore(view, level, out);
    QTextStream(stdout) << out << Qt::flush;
    return out;
}
