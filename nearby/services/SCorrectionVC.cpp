#include "nearby/services/SCorrectionVC.h"

SCorrectionVC::SCorrectionVC(QObject* parent)
    : StoreFeedbackForm({QStringLiteral("纠错"), QStringLiteral("我要纠错"),
                         QStringLiteral("请输入商家错误信息或需要修改的信息哦"), QStringLiteral("feedback/smistake"),
                         QStringLiteral("感谢啵啵的建议，啵啵管家会认真查看哦"), true},
                        parent)
{
}

// Sent without the member's id even when one is logged in; the token goes
// with the common parameters.
QVariantMap SCorrectionVC::requestParameters() const
{
    return {{QStringLiteral("itemId"), m_storeId}, {QStringLiteral("woId"), QString()}};
}
