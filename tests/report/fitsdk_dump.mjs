// Prints, for each FIT file named on the command line, the data messages that
// the official FIT JavaScript SDK decodes from it, one line each:
//   F <path>
//   M <global> <timestamp|-> <file index in the chain> <developer bytes> <field numbers>
//   E <byte position> <file index in the chain> <error text>   (the SDK stopped)
//   OK                               (the SDK decoded the whole file)
// <field numbers> lists the definition's fields that carry bytes, joined by ",".
// With "--bench N FILE" it decodes FILE N times and prints "T <ms per decode>".
//
// Usage: node fitsdk_dump.mjs <folder holding node_modules> (--bench N FILE | FILE...)
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const [root, ...args] = process.argv.slice(2);
const sdk = await import(
  pathToFileURL(join(root, "node_modules", "@garmin", "fitsdk", "src", "index.js")).href
);
const { Decoder, Stream } = sdk;

// Remembers the last byte peeked at: the decoder peeks at every record header
// first, so while a message is being handed over it is that message's header.
// A peek at or past the end of the first file means the decoder finished that
// file and looks at the next one of a chain.
class TrackingStream extends Stream {
  lastPeek = 0;
  firstEnd = 0;
  pastFirstFile = false;
  peekByte() {
    if (this.position >= this.firstEnd) this.pastFirstFile = true;
    this.lastPeek = super.peekByte();
    return this.lastPeek;
  }
}

const rawOptions = {
  expandSubFields: false,
  expandComponents: false,
  applyScaleAndOffset: false,
  convertTypesToStrings: false,
  convertDateTimesToDates: false,
  mergeHeartRates: false,
};

function dump(path) {
  const out = [`F ${path}`];
  const bytes = readFileSync(path);
  const stream = new TrackingStream(
    bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
  );
  // End of the first file of a chain: header size + data size + CRC.
  stream.firstEnd = bytes.length >= 8 ? bytes[0] + bytes.readUInt32LE(4) + 2 : 0;
  const definitions = [];
  const { errors } = new Decoder(stream).read({
    ...rawOptions,
    mesgDefinitionListener: (d) => {
      definitions[d.localMesgNum] = {
        fields: d.fieldDefinitions.filter((f) => f.size > 0).map((f) => f.fieldDefinitionNumber),
        developerSize: d.developerDataSize,
      };
    },
    mesgListener: (global, message) => {
      const definition = definitions[stream.lastPeek & 0x0f] ?? { fields: [], developerSize: 0 };
      const timestamp = typeof message.timestamp === "number" ? message.timestamp : "-";
      const fileIndex = stream.pastFirstFile ? 1 : 0;
      out.push(
        `M ${global} ${timestamp} ${fileIndex} ${definition.developerSize} ` +
          (definition.fields.join(",") || "-"),
      );
    },
  });
  if (errors.length > 0) {
    const match = /at byte (\d+)/.exec(errors[0].message);
    const position = match ? Number(match[1]) : -1;
    out.push(`E ${position} ${stream.pastFirstFile ? 1 : 0} ${errors[0].message}`);
  } else {
    out.push("OK");
  }
  return out.join("\n");
}

if (args[0] === "--bench") {
  const runs = Number(args[1]);
  const bytes = readFileSync(args[2]);
  const start = process.hrtime.bigint();
  for (let i = 0; i < runs; ++i) {
    const stream = Stream.fromBuffer(bytes);
    new Decoder(stream).read({ ...rawOptions, mesgListener: () => {} });
  }
  const ms = Number(process.hrtime.bigint() - start) / 1e6 / runs;
  console.log(`T ${ms.toFixed(3)}`);
} else {
  for (const path of args) console.log(dump(path));
}
