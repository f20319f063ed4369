#pragma once

namespace fixture {
class FixtureService;

// The service's web pages under "/wap/": "event.html" (the event of the
// banner and of event items, id 31 in its query) with one link per bridge
// call a page can make, each with an element id the tests click by, and the
// same calls written wrongly; "frame.html" showing the event page in a
// frame; "uscoredesc.html", the coin rules; any other "/wap/" path a plain
// page. The page data travels in the query as the client reads it.
void installActivityPages(FixtureService& service);

} // namespace fixture
