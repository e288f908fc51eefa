// Decodes one FIT file (or chain) with the official FIT JavaScript SDK, with
// its default options, and prints one JSON line: the number of messages
// decoded, where the decoder stopped, and the errors it returned (the SDK
// stops at the first damaged file of a chain).
//
// Usage: node fitsdk_decode.mjs <folder holding node_modules> FILE
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [root, file] = process.argv.slice(2);
const { Decoder, Stream } = await import(
  pathToFileURL(join(root, "node_modules", "@garmin", "fitsdk", "src", "index.js")).href
);

const bytes = readFileSync(file);
const stream = Stream.fromBuffer(bytes);
let result = { messages: 0, errors: [] };
try {
  const { messages, errors } = new Decoder(stream).read();
  result.messages = Object.values(messages).reduce((n, list) => n + list.length, 0);
  result.errors = errors.map((e) => String(e.message ?? e));
} catch (error) {
  result.errors = [`threw: ${error.message ?? error}`];
}
result.position = stream.position;
result.length = bytes.length;
process.stdout.write(JSON.stringify(result) + "\n");
