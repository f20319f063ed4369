#pragma once
#include "widgets/CommentBar.h"

// The pet TV's comment bar: it follows every keyboard and its cover goes at
// once on closing.
class TVCommentBar : public CommentBar {
    Q_OBJECT
public:
    TVCommentBar(platform::View* host, std::function<void()> send, QObject* parent = nullptr);
};
