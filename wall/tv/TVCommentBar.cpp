/*
 * Builds the bar as a CommentBar with default options.
 */
#include "wall/tv/TVCommentBar.h"

TVCommentBar::TVCommentBar(platform::View* host, std::function<void()> send, QObject* parent)
    : CommentBar(host, std::move(send), Options{}, parent)
{
}
