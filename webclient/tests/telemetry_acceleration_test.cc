// The acceleration-quality, try-acceleration and score reports: exact bodies in both forms,
// merged side JSON, the names written back and the values left in the client.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "telemetry_test_util.h"
#include "webclient/models/acc_quality_info.h"
#include "webclient/models/try_acc_info.h"

namespace {

// Submits quality, try-acceleration and score reports through a recording client and compares the
// posted JSON byte for byte, so member order and number format count as much as the values. The
// fixture gives the client its member name, credential, mode names, CPU count and client type,
// then runs discovery, which supplies the three report paths. Tests fill a record, submit it, and
// read the posts back by path. Some also check what the call wrote into the record or left in the
// client.
const char kPaths[] =
    R"("acct_quality":"/quality","submit_try_acct":"/try","submit_acct_score":"/score")";
const char kFirstWay[] = "游戏加速";

class AccelerationReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    client_.setMemberName("alice");
    client_.setLoginCredential("tok");
    // The key is one less than a report's mode code: mode_code 5 finds key 4 and is named "turbo".
    client_.setSpeedModeNames({{4, L"turbo"}});
    client_.setCpuCount(8);
    client_.setReportClientType(12);
    // Must come before a report is submitted, since the paths in kPaths reach the client through
    // discovery.
    service_.Discover(&client_, {"127.0.0.1"}, kPaths);
  }
  // Bodies in the order the service holds them, so a test that submits twice can tell the two
  // forms apart by index.
  std::vector<std::string> Bodies(const std::string& path) {
    std::vector<std::string> bodies;
    for (const RecordedRequest& post : service_.PostsTo(path)) bodies.push_back(post.body);
    return bodies;
  }

  TelemetryService service_;
  RecordingClient client_;
};

// The cpunum of 8 comes from setCpuCount in SetUp. The score report sends its device block without
// that member, so it does not use this text.
const char kDeviceWithCpus[] =
    R"("device_info":{"cpunum":8,"mac":"ARBBCCRDEEFF","os":"unknown","cpu":"unknown"})";

TEST_F(AccelerationReportsTest, QualityReportShortFormKeepsOnlyTheNodeAddresses) {
  AccQualityInfo info;
  // A nonzero subchannel selects the short form, which has no speed mode, speed way or member
  // names.
  info.subchannel = 4;
  info.close_code = 16;
  info.node_ip = "1.1.1.1";
  info.lb_port = 7;
  info.game_zone = "z";
  info.multi_hop = {"hop"};
  client_.submitAccQualityInformation(&info);
  // Close code 16 is turned into 0, "normal", and the change is written into the caller's record
  // as well as the body.
  EXPECT_EQ(0, info.close_code);
  EXPECT_EQ("normal", info.close_name);
  const auto bodies = Bodies("/quality");
  ASSERT_EQ(1u, bodies.size());
  EXPECT_EQ(std::string(R"({"subchannel":4,"close_way":{"code":0,"name":"normal"},)"
                        R"("process_blacklist":"","client_to_frontnode":{"ip":"1.1.1.1",)"
                        R"("lb_public_ip":"","lb_port":7},"game_zone":"z","game_zone_id":0,)"
                        R"("multi_hop_ip_encry":"",)") +
                kDeviceWithCpus +
                R"(,"acct_time":{"start_time":0,"end_time":0,"acct_time_millisecond":0},)"
                R"("error_detail":{"error_code":0,"error_msg":""},"game":0,"client_type":12,)"
                R"("client_version":"5.1.0.0","client_buildnum":0,"networking_way":"",)"
                R"("groupid":"","serverport":"","is_pseudo_acc":0,"is_wfp_miss":0})",
            bodies[0]);
}

TEST_F(AccelerationReportsTest, QualityReportFullFormWithListsAndSideJson) {
  AccQualityInfo info;
  // Unlike 16 in the short-form test, 12 is kept and gets the name "node_unreachable".
  info.close_code = 12;
  info.mode_code = 5;
  // Way code 2 is sent as 0 under the first way's name, and the record is changed to match.
  info.way_code = 2;
  info.vpn_gateway.delay = 30;
  info.vpn_gateway_ping_error = "e";
  info.local_gateway.packet_loss = 1;
  // With this set, the game_down block goes out whole, its untouched fields as 0, false or empty
  // text.
  info.game_download_present = true;
  // Larger than 32 bits can hold, so a narrowing anywhere on the way to the body would show.
  info.cdn_total_kb = 5000000000;
  info.uses_hosts_file = true;
  info.node_delay_variance_max = 0.5f;
  // 0.1f has no exact binary form, so once widened to double it prints as 0.10000000149011612. The
  // 0.5f above is exact and prints as 0.5.
  info.node_delay_variance_mean = 0.1f;
  info.game_delay = 40;
  info.port_detection_present = true;
  // Given out of order on purpose: the body lists ports by address and then by number, so a:22,
  // a:443, b:80.
  info.tcp_ports = {{"b", {{80, 1}}}, {"a", {{443, 0}, {22, 2}}}};
  info.app_delays = {{0, 0.25, 9, 8, "addr", "g"}};
  // The values after the leading 0, which does not reach the body, are told apart by being
  // distinct, so a swapped pair of fields would fail the comparison.
  info.contrast_detections = {{0, 1.5, 2, 3, 4, 5, 6, 7, "o", "d", 8}};
  // Sent in ascending order of the number, so the entry for 1 comes before the one for 3.
  info.optimisation_delays = {{3, {"x", "y"}}, {1, {"p", "q"}}};
  // This object is nested whole under common_stop_additional, whereas the filters and client_delay
  // texts have their inner member lifted to the top level of the report.
  info.stop_extras_text = R"({"k":[1,2]})";
  info.filters_text = R"({"filters":[1,2]})";
  info.tls_use_text = "[1]";  // not an object: left out
  // Entries are parsed one by one: the object is kept and "oops", which is not JSON, is dropped
  // without losing the rest.
  info.tls_failures = {R"({"f":1})", "oops"};
  info.client_delay_text = R"({"client_delay":{"v":3}})";
  client_.submitAccQualityInformation(&info);
  EXPECT_EQ(0, info.way_code);
  EXPECT_EQ(kFirstWay, info.way_name);
  EXPECT_EQ("turbo", info.mode_name);
  const auto bodies = Bodies("/quality");
  ASSERT_EQ(1u, bodies.size());
  // Zero delay and loss of the front node, kept apart only to shorten the expected text.
  const std::string hop_zero =
      R"("delay":{"value":0,"unit":"ms"},"pack_loss":{"value":0,"times":0,"overtimes":0,"unit":"%"})";
  EXPECT_EQ(
      std::string(
          R"({"speed_mode":{"mode_name":"turbo","mode_code":5},"speed_way":{"way_name":")") +
          kFirstWay +
          R"(","way_code":0},"client_to_vpngateway":{"delay":{"value":30,"unit":"ms"},)"
          R"("pack_loss":{"value":0,"times":0,"overtimes":0,"unit":"%"},"ip":"",)"
          R"("delay_fluctuations":0,"pingerrcode":"e","ping_times":0},)"
          R"("client_to_localgateway":{"delay":{"value":0,"unit":"ms"},"pack_loss":{"value":1,)"
          R"("times":0,"overtimes":0,"unit":"%"},"ip":"","delay_fluctuations":0,"ping_times":0},)"
          R"("game_down":{"CDN_totle_Kb":5000000000,"CDN_totle_TimeS":0,)"
          R"("httpproxy_start_time":0,"httpproxy_stop_time":0,"isUsehosts":true,)"
          R"("inject_process_suc":"","inject_process_failed":"","httpproxy_exit_reason":"",)"
          R"("CN2_totle_TimeS":0,"CN2_totle_Kb":0,"injecttype":0,"hookinject_process_suc":"",)"
          R"("hookinject_process_failed":""},"acct_member":"alice","member_name":"alice",)"
          R"("close_way":{"code":12,"name":"node_unreachable"},"process_blacklist":"",)"
          R"("game_delay":{"value":40,"unit":"ms"},"client_to_frontnode":{"ip":"",)"
          R"("lb_public_ip":"","lb_port":0,)" +
          hop_zero +
          R"(,"ipname":"","delay_fluctuations":0,"ping_times":0,"delay_variance_max":0.5,)"
          R"("delay_variance_mean":0.10000000149011612},"game_zone":"","game_zone_id":0,)"
          R"("port_detection":{"tcp_port":[{"ip":"a","port":22,"state":2},)"
          R"({"ip":"a","port":443,"state":0},{"ip":"b","port":80,"state":1}],)"
          R"("tcp_available":false,"udp_port":[],"udp_available":false},)"
          R"("gameapp_delay_list":[{"lost":0.25,"port":8,"delay":9,"address":"addr",)"
          R"("gameName":"g"}],"contrast_detection":[{"pkt_loss":1.5,"delay_sdev":2.0,)"
          R"("avg_delay":3,"max_delay":4,"min_delay":5,"protocol":6,"port":7,"zone_id":8,)"
          R"("out_tag":"o","dest_ip":"d"}],"optdelay_diff_readynum":[{"opt_readynum":1,)"
          R"("opt_area":"p","opt_delays":"q"},{"opt_readynum":3,"opt_area":"x",)"
          R"("opt_delays":"y"}],"common_stop_additional":{"k":[1,2]},)" +
          kDeviceWithCpus +
          R"(,"acct_time":{"start_time":0,"end_time":0,"acct_time_millisecond":0},)"
          R"("error_detail":{"error_code":0,"error_msg":""},"game":0,"client_type":12,)"
          R"("client_version":"5.1.0.0","client_buildnum":0,"networking_way":"","groupid":"",)"
          R"("serverport":"","is_pseudo_acc":0,"is_wfp_miss":0,"filters":[1,2],)"
          R"("report_use_tls_failed":[{"f":1}],"client_delay":{"v":3}})",
      bodies[0]);
}

TEST_F(AccelerationReportsTest, QualityReportLeavesOutFiltersThatAreNotAnArray) {
  AccQualityInfo info;
  info.subchannel = 1;
  info.filters_text = R"({"filters":{"a":1}})";
  // Text that does not parse adds nothing, and the report is still posted.
  info.client_delay_text = "not json";
  client_.submitAccQualityInformation(&info);
  const auto bodies = Bodies("/quality");
  ASSERT_EQ(1u, bodies.size());
  EXPECT_EQ(std::string::npos, bodies[0].find("filters"));
  EXPECT_EQ(std::string::npos, bodies[0].find("client_delay"));
}

TEST_F(AccelerationReportsTest, TryReportBothFormsAndTheTextsLeftInTheClient) {
  // The start time is turned into local-time text, so the zone must be fixed before the first
  // submit for the expected string to hold on every machine. tzset makes the C library take up the
  // new value, which then stays for the rest of the process.
  setenv("TZ", "UTC", 1);
  tzset();
  TryAccInfo info;
  info.game = 7;
  info.mode_code = 1;
  info.way_code = 1;
  info.start_time = 1709622489000;  // 2024-03-05 07:08:09 UTC
  info.node_ip = "9.9.9.9";
  info.node_name = "n";
  info.networking_way = "wifi";
  info.last_text = "last";
  info.fake_tcp = {{0, {5, 6}, "s", true}};
  // Valid JSON but not an object, so it is dropped. The body still carries report_use_tls_failed
  // as an empty array.
  info.tls_failures = {"[]"};
  info.ping_all_node_section = 3;
  client_.submitTryAccInformation(&info);
  EXPECT_EQ("wifi", client_.GetNetworkingWay());
  // The node address, the formatted start time and last_text, in that order.
  EXPECT_EQ((std::vector<std::string>{"9.9.9.9", "2024-03-05 07:08:09", "last"}),
            client_.TryAccTexts());
  // The same record is sent again with a subchannel, so the second body is the short form: no
  // member names, speed mode, speed way or node name.
  info.subchannel = 5;
  info.multi_hop_text = "mh";
  client_.submitTryAccInformation(&info);
  const auto bodies = Bodies("/try");
  ASSERT_EQ(2u, bodies.size());
  const std::string head =
      std::string(R"({"client_type":12,"client_version":"5.1.0.0","client_buildnum":0,)"
                  R"("RunAsAdmin":false,)") +
      kDeviceWithCpus +
      R"(,"game":7,"is_success":0,"group_id":"","error_detail":{"error_code":0,"error_msg":""},)"
      R"("networking_way":"wifi","game_zone":"","game_zone_id":0,"try_time":{)"
      R"("start_time":1709622489000,"end_time":0,"try_time_millisecond":0},)";
  // Left without its closing brace because the second body adds multi_hop_ip_encry after it.
  const std::string tail = R"("serverport":"","use_faketcp_info":[{"result":true,"serverIp":"s",)"
                           R"("faketcp_data_port":[5,6]}],"report_use_tls_failed":[])";
  EXPECT_EQ(head +
                R"("acct_member":"alice","member_name":"alice","speed_mode":{"mode_name":"",)"
                R"("mode_code":1},"speed_way":{"way_name":"智能加速","way_code":1},)"
                R"("client_to_frontnode":{"ip":"9.9.9.9","lb_public_ip":"","lb_port":0,)"
                R"("cn2_ip":"","cn2_download_ip":"","hap_ip":"","client_to_frontnodename":"n"},)" +
                tail + "}",
            bodies[0]);
  EXPECT_EQ(head +
                R"("subchannel":5,"client_to_frontnode":{"ip":"9.9.9.9","lb_public_ip":"",)"
                R"("lb_port":0},)" +
                tail + R"(,"multi_hop_ip_encry":"mh"})",
            bodies[1]);
}

TEST_F(AccelerationReportsTest, ScoreReportClearsAnUnknownModeAndKeepsTheWay) {
  ScoreInfo score;
  score.score = 5;
  // Code 9 looks up key 8, which SetUp does not define, so both the name and the code are cleared
  // in the body. The try report differs: it keeps an unknown mode's code and empties only the
  // name.
  score.mode_code = 9;
  strcpy(score.mode_name, "given");
  // The way is sent as given, name and code, with no lookup replacing them.
  score.way_code = 7;
  score.way_name = "w";
  strcpy(score.content, "good");
  EXPECT_TRUE(client_.submitScoreInfoToServer(score));
  EXPECT_STREQ("given", score.mode_name);  // the caller's record is a copy
  const auto bodies = Bodies("/score");
  ASSERT_EQ(1u, bodies.size());
  EXPECT_EQ(R"({"speed_mode":{"mode_name":"","mode_code":0},"speed_way":{"way_name":"w",)"
            R"("way_code":7},"device_info":{"mac":"ARBBCCRDEEFF","os":"unknown","cpu":"unknown"},)"
            R"("member_name":"alice","game":0,"score":5,"content":"good","evaluatemark":"",)"
            R"("logfilepath":"","selected_server":"","client_type":12,"client_version":"5.1.0.0",)"
            R"("client_buildnum":0,"groupid":"","networking_way":""})",
            bodies[0]);
}

TEST_F(AccelerationReportsTest, ScoreReportFailsWhenEveryHostFailsAndCutsLongModeNames) {
  // Key 0 serves mode code 1. The name is 3000 letters long, and 1023 of them reach the body.
  client_.setSpeedModeNames({{0, std::wstring(3000, L'm')}});
  ScoreInfo score;
  score.mode_code = 1;
  service_.AnswerStatus("127.0.0.1", 500);
  EXPECT_FALSE(client_.submitScoreInfoToServer(score));
  const auto bodies = Bodies("/score");
  ASSERT_EQ(1u, bodies.size());
  EXPECT_NE(std::string::npos,
            bodies[0].find(R"("mode_name":")" + std::string(1023, 'm') + R"(","mode_code":1})"));
}

TEST_F(AccelerationReportsTest, NoPathMeansNoPost) {
  HttpInterface fresh;
  // Covers two ways of having no path: acct_quality is present but empty, and the other two names
  // are absent.
  service_.Discover(&fresh, {"127.0.0.1"}, R"("acct_quality":"")");
  EXPECT_FALSE(fresh.submitScoreInfoToServer({}));
  AccQualityInfo quality;
  fresh.submitAccQualityInformation(&quality);
  TryAccInfo attempt;
  fresh.submitTryAccInformation(&attempt);
  // The quality and try calls return nothing to check, so the lack of posts is the only evidence
  // for them.
  EXPECT_TRUE(service_.Posts().empty());
}

}  // namespace
