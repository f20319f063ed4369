#pragma once
// The sign-up pages until their folder lands: they keep what the login pages
// hand them and show it.
#include <QVariant>

#include "accounts/login/LoginRegisterBaseVC.h"

class RegisterController : public LoginRegisterBaseVC {
    Q_OBJECT
public:
    explicit RegisterController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
};

// The pet profile page, entered with the member id and, after an outside
// account's login, the binding id and its token.
class PetCreateVC : public LoginRegisterBaseVC {
    Q_OBJECT
    Q_PROPERTY(QVariant woId READ woId WRITE setWoId)
    Q_PROPERTY(QVariant tID READ tID WRITE setTID)
    Q_PROPERTY(QVariant thToken READ thToken WRITE setThToken)
public:
    explicit PetCreateVC(QObject* parent = nullptr);
    QVariant woId() const { return m_woId; }
    void setWoId(const QVariant& v) { m_woId = v; }
    QVariant tID() const { return m_tID; }
    void setTID(const QVariant& v) { m_tID = v; }
    QVariant thToken() const { return m_thToken; }
    void setThToken(const QVariant& v) { m_thToken = v; }

protected:
    void viewDidLoad() override;

private:
    QVariant m_woId;
    QVariant m_tID;
    QVariant m_thToken;
};
