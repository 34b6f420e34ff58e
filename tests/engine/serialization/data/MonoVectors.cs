// Writes (and reads back) the reference streams of this folder with a real BinaryFormatter (Mono's):
//   mcs -out:Assembly-CSharp.exe MonoVectors.cs      (the assembly name is part of the stream)
//   mono Assembly-CSharp.exe write mono_track_list.bin
//   mono Assembly-CSharp.exe writemisc mono_misc.bin
//   mono Assembly-CSharp.exe read engine_track_list.bin    (checks a stream our writer made)
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;

namespace OrbKit {
[Serializable]
public class TrackItem {
    public int time;
    public string action;
    public string[] v;
    public int level;
    public int confVersion;
    public string appVersion;
    public bool persist = true;
}

public static class Program {
    public static int Main(string[] args) {
        var bf = new BinaryFormatter();
        if (args[0] == "write") {
            var list = new List<TrackItem>();
            string ver = "1.0.0";
            list.Add(new TrackItem { time = 1700000000, action = "install", v = new string[] { "Pixel 7", "Android OS 13", "3", "08:00:00" }, level = 0, confVersion = 0, appVersion = ver, persist = true });
            list.Add(new TrackItem { time = 1700000005, action = "level_start", v = new string[] { "a", "", null, "d" }, level = 3, confVersion = 2, appVersion = ver, persist = false });
            list.Add(new TrackItem { time = -1, action = null, v = null, level = -7, confVersion = int.MaxValue, appVersion = "ünïcødé ✓", persist = true });
            using (var f = File.Create(args[1])) bf.Serialize(f, list);
            return 0;
        }
        if (args[0] == "read") {
            using (var f = File.OpenRead(args[1])) {
                var list = (List<TrackItem>)bf.Deserialize(f);
                Console.WriteLine("count=" + list.Count);
                foreach (var t in list) {
                    Console.WriteLine(t.time + "|" + (t.action ?? "<null>") + "|" + (t.v == null ? "<null>" : string.Join(",", Array.ConvertAll(t.v, s => s ?? "<null>"))) + "|" + t.level + "|" + t.confVersion + "|" + (t.appVersion ?? "<null>") + "|" + t.persist);
                }
            }
            return 0;
        }
        if (args[0] == "readany") {
            using (var f = File.OpenRead(args[1])) {
                object o = bf.Deserialize(f);
                Console.WriteLine(o.GetType().FullName);
                if (o is System.Collections.IEnumerable) foreach (var x in (System.Collections.IEnumerable)o) Console.WriteLine(x == null ? "<null>" : x.ToString());
            }
            return 0;
        }
        if (args[0] == "writemisc") {
            // object[] with boxed primitives, a string shared twice, a primitive array, a jagged and a 2-D array
            string shared = "twice";
            var root = new object[] { 1, 2L, 3.5f, 4.25, true, 'é', (byte)7, (sbyte)-8, (short)-9, (ushort)10, 11u, 12ul, 13.5m, new TimeSpan(123456789), new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc), shared, shared, null, null, null, new int[] { 1, 2, 3 }, new int[][] { new int[] { 4 }, null }, new int[,] { { 1, 2 }, { 3, 4 } } };
            using (var f = File.Create(args[1])) bf.Serialize(f, root);
            return 0;
        }
        return 1;
    }
}
}
