#pragma once
// The application's external opener, recording what the client hands it
// instead of opening it, for as long as this lives. Makes the application
// object when the test has none.
#include <QList>
#include <QUrl>
#include <memory>

#include "platform/screens/Application.h"

namespace testing_support {

class RecordedOpener {
public:
    explicit RecordedOpener(QList<QUrl>* opened)
    {
        if (!platform::Application::sharedApplication())
            m_app = std::make_unique<platform::Application>();
        platform::Application::sharedApplication()->setExternalURLOpener([opened](const QUrl& url) {
            *opened << url;
            return true;
        });
    }
    ~RecordedOpener()
    {
        if (platform::Application* app = platform::Application::sharedApplication())
            app->setExternalURLOpener({});
    }
    RecordedOpener(const RecordedOpener&) = delete;
    RecordedOpener& operator=(const RecordedOpener&) = delete;

private:
    std::unique_ptr<platform::Application> m_app;
};

} // namespace testing_support
