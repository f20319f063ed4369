/*
 * Turns a sort option into its row text, trying the QObject form before the plain string.
 */
#include "nearby/services/FilterRadio.h"

#include <QObject>

QString FilterRadio::textOfOption(const QVariant& option)
{
    if (option.canConvert<QObject*>()) {
        // SortItemPtc is no QObject, so the cast crosses over to it at run time and gives null for
        // other objects.
        if (auto* item = dynamic_cast<SortItemPtc*>(option.value<QObject*>()))
            return item->showText();
    }
    if (option.typeId() == QMetaType::QString)
        return option.toString();
    return QString();
}
