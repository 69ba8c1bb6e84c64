package zk.utils;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

// The host class as a phone's application would have it, reduced to recording:
// its three static methods note every request and answer it, and the answers
// that come later are sent from threads of the host's own. Loads the game's
// library given by absolute path; the library's test scenario plays on the
// game's main thread and reports through request 999.
public class ZKUtils {
    private static final List<String> requests = Collections.synchronizedList(new ArrayList<>());
    private static final BlockingQueue<int[]> pending = new LinkedBlockingQueue<>();
    private static final CountDownLatch done = new CountDownLatch(1);
    private static volatile String verdict = "no verdict";

    private static void cpp_actionvoid(int code, String arg) {
        requests.add("void " + code + " " + arg);
        if (code == 999) {
            verdict = arg;
            done.countDown();
        }
    }

    private static void cpp_actionvoid_callback(int code, int tag, String arg) {
        requests.add("callback " + code + " " + tag + " " + arg);
        pending.add(new int[] {code, tag});
    }

    private static String cpp_action_retstring(int code, String arg) {
        requests.add("retstr " + code + " " + arg);
        return code == 40 ? "/tmp/from-java/" : null;
    }

    static native void cppcallback(int tag, String value, int action);

    static native String javaActionRetString(int code);

    // Answers a request from a thread of the host's own, as its UI thread would.
    private static void answer(int[] request) throws InterruptedException {
        int tag = request[1];
        Thread t = new Thread(() -> {
            if (tag == 7) {
                cppcallback(7, "yes", 3);
                cppcallback(0, "refresh,from java", 56);
            } else {
                cppcallback(tag, null, 3);
            }
        }, "host-ui");
        t.start();
        t.join();
    }

    private static int fail(String why) {
        System.err.println("jvm test: " + why);
        return 1;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(60);
        while (done.getCount() > 0 && System.nanoTime() < deadline) {
            int[] request = pending.poll(10, TimeUnit.MILLISECONDS);
            if (request != null) answer(request);
        }
        System.exit(check());
    }

    private static int check() {
        if (done.getCount() > 0) return fail("the game's scenario did not finish");
        if (!verdict.equals("ok")) return fail("scenario: " + verdict);
        List<String> want = Arrays.asList(
            "void 1 https://example.org/\u00fc",
            "retstr 40 ",
            "retstr 33 ",
            "callback 3 7 Quit?",
            "callback 3 8 null?",
            "void 999 ok");
        List<String> got;
        synchronized (requests) {
            got = new ArrayList<>(requests);
        }
        if (!got.equals(want)) return fail("requests " + got + ", wanted " + want);
        if (!"1".equals(javaActionRetString(39))) return fail("39 should answer 1 (ads off)");
        if (!"".equals(javaActionRetString(38))) return fail("38 should answer empty");
        System.out.println("jvm test: requests, answers and the main-thread hand-over hold");
        return 0;
    }
}
