/*
 * Sets up the shared feedback form for suggestions by giving it its texts and request path, and
 * sends woId as an empty string.
 */
#include "nearby/services/SSuggestVC.h"

SSuggestVC::SSuggestVC(QObject* parent)
    : StoreFeedbackForm({QStringLiteral("建议"), QStringLiteral("我要提建议"),
                         QStringLiteral("请写下对啵啵服务的建议或者您在找啵啵服务遇到的问题哦"),
                         QStringLiteral("feedback/suggest"), QStringLiteral("感谢啵啵的建议，啵啵管家会认真查看哦")},
                        parent)
{
}

// The member's id travels with the common parameters.
QVariantMap SSuggestVC::requestParameters() const { return {{QStringLiteral("woId"), QString()}}; }
