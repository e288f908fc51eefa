// Answers, for each FIT file path read from standard input (one per line),
// whether the official FIT JavaScript SDK takes it for a FIT file and finds
// its header and file CRCs intact: prints "OK", or "FAIL <reason>", per line.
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

function check(path) {
  let bytes;
  try {
    bytes = readFileSync(path);
  } catch (error) {
    return `FAIL cannot read: ${error.message}`;
  }
  const stream = Stream.fromBuffer(bytes);
  if (!Decoder.isFIT(stream)) return "FAIL isFIT is false";
  if (!new Decoder(stream).checkIntegrity()) return "FAIL checkIntegrity is false";
  return "OK";
}

process.stdout.write("READY\n");
for await (const line of createInterface({ input: process.stdin, crlfDelay: Infinity })) {
  if (line.length > 0) process.stdout.write(check(line) + "\n");
}
