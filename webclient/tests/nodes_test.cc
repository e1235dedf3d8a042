// Acceleration nodes, zones, CN2 nodes, modes, backup delays, node detail and the speed probe
// against the fake service.
#include <gtest/gtest.h>
#include <wininet.h>

#include "query_service_test_util.h"

namespace {

// Drives the client's node queries against a fake HTTP service and checks both the parsed result
// and the exact request that went out. The constructor sets the discovery record that maps each
// endpoint key to a path; a test then scripts that path with Route, calls the client and reads the
// recorded request back through RequestsTo. Client and service belong to the fixture, so a
// credential, a stored location or a discovered table carries over from one call to the next
// within a test. The CN2, mode and delay tests run getInterfaceDomain before the calls they expect
// to succeed, while the node list and node detail tests go straight to the query.
class NodesTest : public testing::Test, public QueryServiceFixture {
 protected:
  NodesTest() {
    // The second argument is a bare run of JSON members without braces. The zone list needs no key
    // here, because its tests route a fixed path.
    SetDiscovery({service.HostPort("127.0.0.1")},
                 R"("get_support_node_v2":"/v2","get_wzt_support_node":"/wzt",)"
                 R"("get_game_cn2_node":"/cn2","get_node_mode_status":"/modes",)"
                 R"("get_delay_backup":"/delay","get_private_args":"/private")");
  }
};

TEST_F(NodesTest, NodeListParsingRules) {
  Route("/v2", 200,
        R"({"status":0,"nodes":[)"
        R"({"sid":1,"name":"a","sip":"1.1.1.1","udping_port":9000},)"
        R"({"sid":2,"udping_port":9000,"ping_ports":[1,"x",2]},)"
        R"({"sid":"3","id":4,"publicip":"p","name":5,"lb_ip":"l","lb_port":7,"zone_code":"z",)"
        R"("support_protocol":"udp","node_source":"s","zone_type":"t"},)"
        R"(7,{"udping_port":4294967296}]})");
  const std::vector<NodeServerInfo> nodes =
      client.getNodeSeverList(5, 6, "9.9.9.9", "m&x", 10, nullptr, nullptr);
  // Five entries give four nodes: the bare 7 is no object and is dropped, so the entry after it
  // becomes nodes[3]. ASSERT stops the test before the indexing below could run past the end.
  ASSERT_EQ(4u, nodes.size());
  EXPECT_EQ(9000, nodes[0].udping_port);
  // Without a ping_ports list the given udping_port becomes the one ping port.
  EXPECT_EQ(std::vector<int32_t>{9000}, nodes[0].ping_ports);
  EXPECT_EQ("a", nodes[0].name);
  EXPECT_EQ("1.1.1.1", nodes[0].sip);
  // The text "x" is dropped and the numbers around it stay in order. A list of its own also keeps
  // udping_port 9000 from being added.
  EXPECT_EQ((std::vector<int32_t>{1, 2}), nodes[1].ping_ports);
  EXPECT_EQ(9000, nodes[1].udping_port);
  // The node list knows no "id" or "publicip"; wrong kinds read as absent.
  EXPECT_EQ(0, nodes[2].sid);
  EXPECT_EQ("", nodes[2].sip);
  EXPECT_EQ("", nodes[2].name);
  // 8070 is the port used when the entry gives none. Unlike a given port, this default is not
  // copied into ping_ports, which stays empty.
  EXPECT_EQ(8070, nodes[2].udping_port);
  EXPECT_TRUE(nodes[2].ping_ports.empty());
  EXPECT_EQ("l", nodes[2].lb_ip);
  EXPECT_EQ(7, nodes[2].lb_port);
  EXPECT_EQ("z", nodes[2].zone_code);
  EXPECT_EQ("udp", nodes[2].support_protocol);
  EXPECT_EQ("s", nodes[2].node_source);
  EXPECT_EQ("t", nodes[2].zone_type);
  // 4294967296 is 2^32 and does not fit an int32_t. It reads as absent and falls back to 8070
  // instead of being cut down to 0.
  EXPECT_EQ(8070, nodes[3].udping_port);
  // The whole body is compared, so the order of the fields counts too. The & in m&x must be sent
  // as %26, or it would start a new form field. Country, operator and province are empty because
  // no location was fetched in this test.
  EXPECT_EQ(
      "game_id=5&main_game_id=6&country=&operator=&province=&client_type=10&version=5.1.0&"
      "build_version=0&node_ip=9.9.9.9&mode_name=m%26x",
      RequestsTo("/v2").at(0).body);
  // Another client type asks the other path.
  Route("/wzt", 200, R"({"nodes":[{"sid":8}]})");
  // Type 11 goes to /wzt, where type 10 went to /v2. The answer has no status, which does not keep
  // its node from being read.
  EXPECT_EQ(8, client.getNodeSeverList(5, 6, "", "", 11, nullptr, nullptr).at(0).sid);
}

TEST_F(NodesTest, NodeListAnswers) {
  // Builds a list of 10001 empty objects. The client refuses it as a whole: the case below expects
  // no nodes, not a shortened list.
  std::string huge = R"({"nodes":[)";
  for (int i = 0; i < 10001; ++i) huge += (i ? ",{}" : "{}");
  huge += "]}";
  // status and message are what the caller's variables hold after the call. Here -9 and "kept" are
  // the values put in beforehand, so they mean that the client left the variable alone.
  struct Case {
    int code;
    std::string body;
    size_t nodes;
    int32_t status;
    std::string message;
  } cases[] = {
      {200, R"({"status":0,"msg":"ok","nodes":[{}]})", 1, 0, "ok"},
      {401, R"({"status":401,"msg":"login"})", 0, 401, "login"},
      {200, R"({"status":"0","msg":"ok","nodes":{}})", 0, -9, "kept"},
      {200, R"({"status":0,"msg":3,"nodes":"x"})", 0, 0, "kept"},
      {200, R"({"status":99999999999,"nodes":[{}]})", 1, -9, "kept"},
      {200, "[1,2,3]", 0, -9, "kept"},
      {200, "nope!!", 0, -9, "kept"},
      {200, "{}", 0, -9, "kept"},
      {200, huge, 0, -9, "kept"},
      {500, R"({"status":5,"nodes":[{}]})", 0, 5, "kept"},
  };
  for (const Case& c : cases) {
    Route("/v2", c.code, c.body);
    // Both variables are reset in each round, so nothing from an earlier case can pass for an
    // untouched value. Each is written on its own when its field has the right kind and range:
    // 99999999999 leaves status at -9 although the node beside it is still returned. With code 500
    // the status 5 is stored but the nodes are dropped.
    int32_t status = -9;
    std::string message = "kept";
    EXPECT_EQ(c.nodes, client.getNodeSeverList(1, 1, "", "", 10, &status, &message).size())
        << c.body.substr(0, 40);
    EXPECT_EQ(c.status, status) << c.body.substr(0, 40);
    EXPECT_EQ(c.message, message) << c.body.substr(0, 40);
  }
}

TEST_F(NodesTest, UserLocationGoesIntoTheNodeRequest) {
  // getUserLocation sends no request without a credential, so this has to come before it.
  client.setLoginCredential("tok");
  Route("/loc", 200, R"({"country":"cn","operator":"tel com","province":"sh","status":0})");
  // Replaces the constructor's record with one that also has the location path, before the client
  // makes its first call.
  SetDiscovery({service.HostPort("127.0.0.1")},
               R"("get_support_node_v2":"/v2","get_user_location":"/loc")");
  Route("/v2", 200, "{}");
  // The return value is not needed: the client stores the location, and the next node request
  // takes its country, operator and province from there.
  client.getUserLocation();
  client.getNodeSeverList(1, 2, "", "", 10, nullptr, nullptr);
  EXPECT_NE(std::string::npos,
            RequestsTo("/v2").at(0).body.find("country=cn&operator=tel%20com&province=sh"));
}

TEST_F(NodesTest, AllZoneNodesParsingRules) {
  Route("/api/client/v1/get_all_zone_node", 200,
        R"({"status":0,"msg":"m","nodes":{"a":[{"id":3,"publicip":"p"}],)"
        R"("b":[{"sid":1,"udping_port":["7000",7001]},{"udping_port":[7000,"7001"]}],"c":[],)"
        R"("d":[{"udping_port":["x",1]},{"udping_port":["99999999999"]},)"
        R"({"udping_port":["7002","x"],"ping_ports":[5]}],"e":{}}})");
  int32_t status = -1;
  std::string message;
  const auto nodes = client.getAllZoneNodes(7, 0, "1.2.3.4", &status, &message);
  EXPECT_EQ(0, status);
  EXPECT_EQ("m", message);
  // Zone a gives one node, b two and d three. The empty list c and the object e give none, and
  // neither makes the answer fail.
  ASSERT_EQ(6u, nodes.size());
  EXPECT_EQ(1u, nodes.count("a"));
  EXPECT_EQ(2u, nodes.count("b"));
  // Unlike the node list, this parser does take "id" as sid and "publicip" as sip.
  EXPECT_EQ(3, nodes.find("a")->second.sid);
  EXPECT_EQ("p", nodes.find("a")->second.sip);
  // equal_range walks the entries of one zone in the order they were inserted, so these checks
  // also fix that nodes keep the answer's order within a zone.
  auto b = nodes.equal_range("b");
  // Here udping_port is an array. Its first element, the text "7000", gives the port, and the
  // whole array gives the ping ports, whether a later element is text or a number.
  EXPECT_EQ(7000, b.first->second.udping_port);
  EXPECT_EQ((std::vector<int32_t>{7000, 7001}), b.first->second.ping_ports);
  ++b.first;
  // [7000,"7001"] starts with a number instead of text, so the array gives neither a port nor ping
  // ports and the default 8070 stands.
  EXPECT_EQ(8070, b.first->second.udping_port);
  EXPECT_TRUE(b.first->second.ping_ports.empty());
  auto d = nodes.equal_range("d");
  EXPECT_EQ(8070, d.first->second.udping_port);  // no decimal number
  ++d.first;
  EXPECT_EQ(8070, d.first->second.udping_port);  // out of the 32-bit range
  ++d.first;
  // The first element decides the port, so the "x" after "7002" does no harm. The entry's own
  // ping_ports list [5] takes the place of the ports from the array.
  EXPECT_EQ(7002, d.first->second.udping_port);
  EXPECT_EQ(std::vector<int32_t>{5}, d.first->second.ping_ports);
  // mode_name=zkproxy is supplied by the client; the caller passes no mode.
  EXPECT_EQ(
      "/api/client/v1/get_all_zone_node?client_type=10&game_id=7&mode_name=zkproxy&node_ip=1.2.3.4"
      "&version=5.1.0&build_version=0",
      Requests().at(0).target);
}

TEST_F(NodesTest, AllZoneNodesAnswers) {
  std::string huge = R"({"nodes":{)";
  // Makes 101 zones of 100 nodes, 10100 in all, although no single zone is long. The expected
  // result is an empty map, not a part of the answer.
  for (int i = 0; i < 101; ++i) {
    huge += (i ? ",\"z" : "\"z") + std::to_string(i) + "\":[";
    for (int j = 0; j < 100; ++j) huge += (j ? ",{}" : "{}");
    huge += "]";
  }
  huge += "}}";
  struct Case {
    int code;
    std::string body;
    size_t nodes;
  } cases[] = {
      {200, R"({"nodes":{"a":[{}]}})", 1},
      {200, R"({"nodes":[{"a":1}]})", 0},
      {200, R"({"nodes":{"a":[1,"x"]}})", 0},
      {200, "[]", 0},
      {200, "", 0},
      {200, "{", 0},
      {200, huge, 0},
      {503, R"({"nodes":{"a":[{}]}})", 0},
  };
  for (const Case& c : cases) {
    Route("/api/client/v1/get_all_zone_node", c.code, c.body);
    // Null status and message pointers are accepted.
    EXPECT_EQ(c.nodes, client.getAllZoneNodes(1, 0, "", nullptr, nullptr).size())
        << c.body.substr(0, 40);
  }
}

TEST_F(NodesTest, SpeedProbeNeedsTheUrlSplitter) {
  // Holds only while wininet.dll is not loaded in the process, so this check must stay ahead of
  // LoadLibraryW. The call then returns 399 and sends nothing.
  EXPECT_EQ(399, client.DownLoadSpeedTest("127.0.0.1", service.Origin() + "/file"));
  EXPECT_TRUE(Requests().empty());
  HMODULE wininet = LoadLibraryW(L"wininet.dll");
  {
    // This client is created after the library is loaded, and its block ends before FreeLibrary,
    // so it never outlives the DLL it uses.
    RecordingClient probing;
    Route("/file", 200, std::string(100000, 'x'));
    // The URL's host is pinned to the node's address.
    probing.DownLoadSpeedTest("127.0.0.1",
                              "https://pinned.invalid:" + std::to_string(service.port()) + "/file");
    auto probes = RequestsTo("/file");
    ASSERT_EQ(1u, probes.size());
    // Names under .invalid never resolve, so the request can arrive only because the connection
    // goes to 127.0.0.1. The Host header still carries the name and port from the URL.
    EXPECT_EQ("pinned.invalid:" + std::to_string(service.port()), probes[0].Header("Host"));
    // A range without a start asks for the end of the file: the last 15728640 bytes, which is 15 *
    // 1024 * 1024.
    EXPECT_EQ("bytes=-15728640", probes[0].Header("Range"));
    // With the library loaded, a URL that cannot be split returns 0, which sets it apart from the
    // 399 above.
    EXPECT_EQ(0, probing.DownLoadSpeedTest("127.0.0.1", "not a url"));
  }
  FreeLibrary(wininet);
}

// A caller's model with a single field. The value must be text for the call to succeed: {"ip":1}
// makes getCn2Node return false.
class Cn2Model : public JsonSerializable {
 public:
  Cn2Model() { RegisterBasicField("ip", &ip, true); }
  std::string ip;
};

TEST_F(NodesTest, Cn2NodeFillsTheCallersModel) {
  Cn2Model model;
  EXPECT_FALSE(client.getCn2Node(1, 10, "op", "pr", &model));  // nothing discovered yet
  // This query does not fetch the discovery record by itself, so it needs this call first. A null
  // status pointer is allowed.
  client.getInterfaceDomain(nullptr);
  EXPECT_FALSE(client.getCn2Node(1, 10, "op", "pr", &model));  // no credential
  // Both refusals happen before anything is sent to the endpoint.
  EXPECT_TRUE(Requests().empty());
  client.setLoginCredential("tok");
  struct Case {
    int code;
    std::string body;
    bool ok;
  } cases[] = {
      {200, R"({"ip":"1.2.3.4"})", true},
      {200, R"({"ip":1})", false},
      {200, "", false},
      {200, "[", false},
      {404, R"({"ip":"1"})", false},
  };
  for (const Case& c : cases) {
    Route("/cn2", c.code, c.body);
    Cn2Model filled;
    // 4000000000 is above the signed 32-bit maximum of 2147483647, so the id must stay unsigned
    // all the way into the URL; a signed conversion would print a negative number.
    EXPECT_EQ(c.ok, client.getCn2Node(4000000000u, 10, "tel com", "s&h", &filled)) << c.body;
  }
  EXPECT_EQ(
      "/cn2?client_type=10&game_id=4000000000&version=5.1.0&operator=tel%20com&province=s%26h",
      RequestsTo("/cn2").at(0).target);
}

TEST_F(NodesTest, SupportModes) {
  client.getInterfaceDomain(nullptr);
  // The two arrays are paired by index, so ["udp","tcp"] with [2,1] gives udp 2 and tcp 1. Arrays
  // of different length fail the call, while an element of the wrong kind loses just its own pair.
  // Status -2 counts as success with no modes, but not when the HTTP code is 500.
  struct Case {
    int code;
    std::string body;
    bool ok;
    std::vector<std::pair<std::string, int32_t>> modes;
  } cases[] = {
      {200,
       R"({"status":0,"support_protocol":["udp","tcp"],"mode_order":[2,1]})",
       true,
       {{"udp", 2}, {"tcp", 1}}},
      {200, R"({"status":0,"support_protocol":["udp",3],"mode_order":[2,1]})", true, {{"udp", 2}}},
      {200, R"({"status":0,"support_protocol":["udp","tcp"],"mode_order":[2]})", false, {}},
      {200, R"({"status":0,"support_protocol":["udp"]})", false, {}},
      {200, R"({"status":0,"support_protocol":"udp","mode_order":[1]})", false, {}},
      {200, R"({"status":-2})", true, {}},
      {200, R"({"status":4})", false, {}},
      {200, R"({"status":"0"})", false, {}},
      {200, "", false, {}},
      {500, R"({"status":-2})", false, {}},
  };
  for (const Case& c : cases) {
    Route("/modes", c.code, c.body);
    // Starts with an old entry to show that the list is emptied in the failing cases as well.
    std::vector<std::pair<std::string, int32_t>> modes = {{"old", 0}};
    EXPECT_EQ(c.ok, client.GetSupportModes(&modes, 12)) << c.body;
    EXPECT_EQ(c.modes, modes) << c.body;
  }
  EXPECT_EQ("/modes?client_type=12&version=5.1.0", RequestsTo("/modes").at(0).target);
}

TEST_F(NodesTest, ThirdDelays) {
  client.getInterfaceDomain(nullptr);
  // Unlike the mode list, the caller's map survives an unusable answer, so most cases expect this
  // content back.
  const std::map<std::string, int32_t> kept = {{"old", 1}};
  // ok follows the HTTP code alone: even an empty body returns true, so true does not mean that
  // the map was filled. When an area comes twice the first delay stands, here sh with 3 and not 4.
  // A valid empty list clears the map, whereas a list whose entry has a delay of the wrong kind
  // leaves it as it was.
  struct Case {
    int code;
    std::string body;
    bool ok;
    std::map<std::string, int32_t> delays;
  } cases[] = {
      {200,
       R"({"status":0,"delay":[{"area":"sh","delay":3},{"area":"sh","delay":4}]})",
       true,
       {{"sh", 3}}},
      {200, R"({"status":0,"delay":[]})", true, {}},
      {200, R"({"status":3,"delay":[]})", true, kept},
      {200, R"({"status":0})", true, kept},
      {200, R"({"status":0,"delay":{"area":"sh"}})", true, kept},
      {200, R"({"status":0,"delay":[{"area":"sh","delay":"3"}]})", true, kept},
      {200, R"({"delay":[]})", true, kept},
      {200, "", true, kept},
      {502, R"({"status":0,"delay":[]})", false, kept},
  };
  for (const Case& c : cases) {
    Route("/delay", c.code, c.body);
    std::map<std::string, int32_t> delays = kept;
    EXPECT_EQ(c.ok, client.getThirdDelay(L"1.2.3.4", &delays)) << c.body;
    EXPECT_EQ(c.delays, delays) << c.body;
  }
  EXPECT_EQ("/delay?client_type=10&version=5.1.0&node_ip=1.2.3.4",
            RequestsTo("/delay").at(0).target);
}

TEST_F(NodesTest, NodeDetailTakesTheLastOutName) {
  // basic_delay may be one object or an array of them. The search runs through all nodes and
  // entries, and a later text out_name replaces an earlier one: x then y gives y, and a, 3, b
  // gives b.
  struct Case {
    int code;
    std::string body;
    std::string name;
  } cases[] = {
      {200,
       R"({"nodes":[{"private_args":{"basic_delay":{"out_name":"x"}}},)"
       R"({"private_args":{"basic_delay":{"out_name":"y"}}}]})",
       "y"},
      {200, R"({"nodes":[{"private_args":{"basic_delay":[{"out_name":"a"},3,{"out_name":"b"}]}}]})",
       "b"},
      {200, R"({"nodes":[{"private_args":{"basic_delay":{"out_name":4}}}]})", ""},
      {200, R"({"nodes":[{"private_args":[]}]})", ""},
      {200, R"({"nodes":{}})", ""},
      {200, "", ""},
      {500, R"({"nodes":[{"private_args":{"basic_delay":{"out_name":"x"}}}]})", ""},
  };
  for (const Case& c : cases) {
    Route("/private", c.code, c.body);
    EXPECT_EQ(c.name, client.getNodeServerInfoDetail("f\"", 7, "1.2.3.4")) << c.body;
  }
  const RecordedRequest request = RequestsTo("/private").at(0);
  // The quote in the flag f" must arrive escaped, or the body would not be valid JSON.
  EXPECT_EQ(R"({"nodes":[{"flag":"f\"","sid":7,"sip":"1.2.3.4"}]})", request.body);
  EXPECT_EQ("application/json;charset=UTF-8", request.Header("Content-Type"));
  // Without a credential the header is left out altogether, not sent empty.
  EXPECT_FALSE(request.HasHeader("Login-Credential"));
  client.setLoginCredential("tok");
  client.getNodeServerInfoDetail("f", 1, "s");
  // back() is the newest request; the earlier ones were recorded before the credential was set.
  EXPECT_EQ("tok", RequestsTo("/private").back().Header("Login-Credential"));
}

}  // namespace
