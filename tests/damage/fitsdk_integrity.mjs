// Answers, for each FIT file path read from standard input (one per line),
// whether the official FIT JavaScript SDK takes it for a FIT file and finds
// its header and file CRCs intact: prints "OK", or "FAIL <reason>", per line.
// A line "read <path>" also has the SDK decode every message of the file (or
// chain), as a strict reader would, and fails on the first error it raises.
// One process serves a whole test run.
//
// Usage: node fitsdk_integrity.mjs <folder holding node_modules>
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { pathToFileURL } from "node:url";

const [root] = process.argv.slice(2);
const { Decoder, Stream } = await import(
  pathToFileURL(join(root, "node_modules", "@garmin", "fitsdk", "src", "index.js")).href
);

// Only what decides whether the messages can be read at all: the conversions
// that make values friendlier are left out, as they cost most of the time.
const kStrictRead = {
  expandSubFields: false,
  expandComponents: false,
  applyScaleAndOffset: false,
  convertTypesToStrings: false,
  convertDateTimesToDates: false,
  mergeHeartRates: false,
};

function check(path, read) {
  let bytes;
  try {
    bytes = readFileSync(path);
  } catch (error) {
    return `FAIL cannot read: ${error.message}`;
  }
  const stream = Stream.fromBuffer(bytes);
  if (!Decoder.isFIT(stream)) return "FAIL isFIT is false";
  if (!new Decoder(stream).checkIntegrity()) return "FAIL checkIntegrity is false";
  if (read) {
    const { errors } = new Decoder(Stream.fromBuffer(bytes)).read(kStrictRead);
    if (errors.length > 0) return `FAIL read: ${String(errors[0].message).replace(/\n/g, " ")}`;
  }
  return "OK";
}

process.stdout.write("READY\n");
for await (const line of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
  if (line.startsWith("read ")) process.stdout.write(check(line.slice(5), true) + "\n");
  else if (line.length > 0) process.stdout.write(check(line, false) + "\n");
}
