// Builds the ranking board's and the object store's sections of the state report.
#include "content/RankingStateReport.h"

#include <string>

#include "app/GetRankingRealTime.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

using json = nlohmann::ordered_json;

// A reference that tests false becomes JSON null and a set one its string, so a text object that
// is not there can be told from one that shows an empty string.
json Words(const engine::Ref<engine::Text>& text) {
  return text ? json(text->text) : json(nullptr);
}

}  // namespace

json RankingState(platform::Services& services) {
  GetRankingRealTime* ranking = GetRankingRealTime::instance.get();
  if (!ranking) return nullptr;
  json rows = json::array();
  // The names decide how many rows there are. With three names and two points the third row gets
  // null points, because its index 2 is not below rankingPoint's size; points beyond the last name
  // are not reported.
  for (std::size_t i = 0; i < ranking->playerName.size(); ++i)
    rows.push_back({{"name", Words(ranking->playerName[i])},
                    {"points", i < ranking->rankingPoint.size() ? Words(ranking->rankingPoint[i])
                                                                : json(nullptr)}});
  json requests = json::array();
  for (const platform::HttpRequestRef& request : services.http().recent())
    requests.push_back({{"method", request->method},
                        {"url", request->shownUrl},
                        {"state", platform::HttpStateName(request->state)}});
  const engine::InputField* field = ranking->inputField.get();
  return {{"rows", std::move(rows)},
          {"myranking", Words(ranking->myranking)},
          {"myNameText", Words(ranking->myNameText)},
          {"myRankingPoint", Words(ranking->myRankingPoint)},
          {"input", field ? json(field->text) : json(nullptr)},
          {"requests", std::move(requests)}};
}

json UploadsState(platform::Services& services) {
  json uploads = json::array();
  for (const platform::Upload& upload : services.objectStorage().recent())
    uploads.push_back(
        {{"object", upload.object}, {"bytes", upload.bytes}, {"state", upload.state()}});
  // With no uploads this is an empty array, not null as in RankingState, where null means that no
  // board is there to read.
  return uploads;
}

}  // namespace quillavo
