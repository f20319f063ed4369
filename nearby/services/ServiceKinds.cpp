/*
 * Keeps the kind titles in one table and converts between a title and its index, which also
 * numbers the wheel's pictures.
 */
#include "nearby/services/ServiceKinds.h"

namespace service_kinds {

QString title(int index)
{
    static const char16_t* const titles[kCount] = {u"不限", u"美容", u"寄养", u"商店", u"医院", u"训练",
                                                    u"娱乐", u"托运", u"摄影", u"酒店", u"狗证", u"殡葬"};
    if (index < 0 || index >= kCount)
        return QString();
    return QString::fromUtf16(titles[index]);
}

int indexOf(const QString& title)
{
    // Searches the table through title(). No entry is empty, so an empty title gives -1; "寄养"
    // gives 2.
    for (int i = 0; i < kCount; ++i)
        if (service_kinds::title(i) == title)
            return i;
    return -1;
}

QString buttonPicture(int index) { return QStringLiteral("turnplate%1.png").arg(index + 1); }

QString centrePicture(int index)
{
    if (index <= 0)
        return QStringLiteral("turnplateCenter1.png");
    return QStringLiteral("turnplateCenter%1").arg(index + 1);
}

} // namespace service_kinds
