// Tests of the I/O pump: wake-ups from other threads, readiness of registered descriptors and
// filtered waits.
#include "base/message_loop/message_pump_io.h"

#include <gtest/gtest.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "base/files/scoped_file.h"
#include "base/lambda_closure.h"
#include "base/message_loop/message_loop_for_io.h"
#include "task_test_util.h"

namespace cr_base {
namespace {

using test::TaskLog;

// A pipe whose read end a handler watches.
class PipeHandler : public MessagePumpForIO::IOHandler {
 public:
  // Element 0 of the array is the read end and element 1 the write end. Both are owned by the
  // handler and closed with it.
  PipeHandler(const std::string& name, TaskLog* log) : name_(name), log_(log) {
    int fds[2];
    EXPECT_EQ(0, pipe(fds));
    read_end_.reset(fds[0]);
    write_end_.reset(fds[1]);
  }

  // Takes the single byte that a test writes, which leaves the pipe empty, so the descriptor is no
  // longer readable for later waits. The log entry joins name and byte, such as "first:1".
  void OnIOCompleted(int fd, uint32_t events) override {
    EXPECT_EQ(read_end_.get(), fd);
    EXPECT_TRUE(events & EPOLLIN);
    char byte;
    EXPECT_EQ(1, read(fd, &byte, 1));
    log_->Add(name_ + ":" + byte);
    // Only a test that runs the loop asks for this. The others call WaitForIOCompletion themselves
    // and have no run to end.
    if (quit_on_read_) MessageLoop::current()->Quit();
  }

  void Write(char byte) { EXPECT_EQ(1, write(write_end_.get(), &byte, 1)); }
  int read_fd() const { return read_end_.get(); }
  void set_quit_on_read() { quit_on_read_ = true; }

 private:
  const std::string name_;
  TaskLog* log_;
  ScopedFD read_end_;
  ScopedFD write_end_;
  bool quit_on_read_ = false;
};

// Shares the log with the handler, so the order of the entries shows whether the calls enclose the
// delivery.
class CountingIOObserver : public MessagePumpForIO::IOObserver {
 public:
  explicit CountingIOObserver(TaskLog* log) : log_(log) {}
  void WillProcessIOEvent() override { log_->Add("will"); }
  void DidProcessIOEvent() override { log_->Add("did"); }

 private:
  TaskLog* log_;
};

TEST(MessagePumpIOTest, TasksPostedFromAnotherThreadWakeTheLoop) {
  MessageLoopForIO loop;
  TaskLog log;
  // Starts before Run, so a post may come before the loop runs, while it is busy or while it
  // sleeps. In each case the entries must keep their order, and the quit, posted last, must end
  // the run.
  std::thread poster([&] {
    for (const char* entry : {"one", "two"}) {
      loop.PostTask(FROM_HERE, LambdaClosure([&log, entry] { log.Add(entry); }));
    }
    loop.PostTask(FROM_HERE, MessageLoop::QuitClosure());
  });
  loop.Run();
  poster.join();
  EXPECT_EQ((std::vector<std::string>{"one", "two"}), log.entries());
}

TEST(MessagePumpIOTest, ReadableDescriptorIsDeliveredToItsHandlerBetweenObservers) {
  MessageLoopForIO loop;
  TaskLog log;
  PipeHandler handler("pipe", &log);
  handler.set_quit_on_read();
  ASSERT_TRUE(loop.RegisterIOHandler(handler.read_fd(), &handler));
  CountingIOObserver observer(&log);
  loop.AddIOObserver(&observer);
  // The byte comes from another thread, so the loop may already be blocked in its wait and must be
  // woken by the descriptor itself. Nothing is posted as a task here.
  std::thread writer([&handler] { handler.Write('a'); });
  loop.Run();
  writer.join();
  loop.RemoveIOObserver(&observer);
  // Exactly three entries: the one byte leads to one delivery, with one pair of observer calls
  // around it.
  EXPECT_EQ((std::vector<std::string>{"will", "pipe:a", "did"}), log.entries());
  EXPECT_EQ(&loop, MessageLoopForIO::current());
}

TEST(MessagePumpIOTest, FilteredWaitKeepsOtherHandlersEventsInArrivalOrder) {
  MessageLoopForIO loop;
  TaskLog log;
  PipeHandler first("first", &log), second("second", &log), wanted("wanted", &log);
  ASSERT_TRUE(loop.RegisterIOHandler(first.read_fd(), &first));
  ASSERT_TRUE(loop.RegisterIOHandler(second.read_fd(), &second));
  ASSERT_TRUE(loop.RegisterIOHandler(wanted.read_fd(), &wanted));
  // All three pipes are readable before the first wait, so the filtered wait can meet the events
  // of the other two handlers and must keep them.
  first.Write('1');
  second.Write('2');
  wanted.Write('w');

  // Each filtered wait consumes one event; only the wanted handler's is delivered.
  while (log.entries().empty()) ASSERT_TRUE(loop.WaitForIOCompletion(1000, &wanted));
  // Events of the other handlers that were met on the way must not have reached them yet.
  EXPECT_EQ((std::vector<std::string>{"wanted:w"}), log.entries());

  // The kept events come out first to unfiltered waits.
  while (log.entries().size() < 3) ASSERT_TRUE(loop.WaitForIOCompletion(1000, nullptr));
  const std::vector<std::string> entries = log.entries();
  // Leaves out the wanted entry, which is known to be the first.
  const std::vector<std::string> kept(entries.begin() + 1, entries.end());
  // The order in which epoll reports descriptors that are ready together is not fixed, so both
  // orders are accepted.
  EXPECT_TRUE((kept == std::vector<std::string>{"first:1", "second:2"}) ||
              (kept == std::vector<std::string>{"second:2", "first:1"}));
  // A timeout of 0 returns at once. All three bytes have been read and no event is kept, so there
  // is nothing left to report and no event comes twice.
  EXPECT_FALSE(loop.WaitForIOCompletion(0, nullptr));
}

TEST(MessagePumpIOTest, UnregisteredDescriptorIsNoLongerReported) {
  MessageLoopForIO loop;
  TaskLog log;
  PipeHandler handler("pipe", &log);
  ASSERT_TRUE(loop.RegisterIOHandler(handler.read_fd(), &handler));
  // One descriptor takes one registration; the second is refused even for the same handler.
  EXPECT_FALSE(loop.RegisterIOHandler(handler.read_fd(), &handler));
  loop.UnregisterIOHandler(handler.read_fd());
  // Written after the descriptor was unregistered, so the pipe is readable but no longer watched.
  // A leftover registration would show up in the next wait.
  handler.Write('x');
  EXPECT_FALSE(loop.WaitForIOCompletion(0, nullptr));
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace cr_base
