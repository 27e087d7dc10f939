/*
 * Checks that a SAX loader passes the parser's events to its delegate in document order, and that
 * a failed load gives a single error event. The recorder turns each event into a string with a
 * leading mark, so one comparison covers kind, name and order.
 */
#include "tillerkit/net/XMLSaxLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/TempDir.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

class EventRecorder : public XMLParserDelegate {
public:
  void didStartElement(const std::string& name, const XMLNode::Attributes&) override {
    events.push_back("<" + name);
  }
  void didEndElement(const std::string& name) override { events.push_back(">" + name); }
  void parseErrorOccurred(const std::string& message) override { events.push_back("!" + message); }
  std::vector<std::string> events;
};

TEST(XMLSaxLoader, TheDelegateGetsTheParserEventsOrOneErrorForAFailedLoad) {
  TempDir dir;
  ResourceMgr::setResourceFolder(dir.path());
  std::ofstream(dir.file("feed.xml")) << "<feed><item/></feed>";
  EventRecorder recorder;
  auto loader = create<XMLSaxLoader>();
  loader->delegate = &recorder;

  loader->loadFromBundle("feed.xml");
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"<feed", "<item", ">item", ">feed"}));

  // Cleared so that the comparison below sees the failed load alone.
  recorder.events.clear();
  loader->loadFromBundle("missing.xml");
  EXPECT_EQ(recorder.events, std::vector<std::string>{"!"});
  ResourceMgr::setResourceFolder("");
}

}  // namespace
