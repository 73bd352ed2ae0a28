// SPDX-License-Identifier: GPL-3.0-or-later
// Replays review logs through ts-fsrs, the reference implementation of the FSRS-6 model, set
// as the program schedules: default parameters, retention 0.9, no learning steps, no fuzz,
// at most 36,500 days. Reads {"logs":[{"name","reviews":[{"at","rating"}]}]} from FILE and
// prints {"NAME":[{"stability","difficulty","scheduled_days"}, …]} after every review.
// The reference counts UTC calendar days, so "at" carries the child's local wall-clock time.
// Usage: node fsrs.mjs FILE
import { readFileSync } from "node:fs";
import { createEmptyCard, fsrs } from "ts-fsrs";

const file = process.argv[2];
if (!file) {
    console.error("usage: node fsrs.mjs FILE");
    process.exit(2);
}
try {
    const scheduler = fsrs({
        request_retention: 0.9,
        maximum_interval: 36500,
        enable_fuzz: false,
        enable_short_term: true,
        learning_steps: [],
        relearning_steps: [],
    });
    const { logs } = JSON.parse(readFileSync(file, "utf8"));
    const out = {};
    for (const log of logs) {
        let card = createEmptyCard(new Date(log.reviews[0].at));
        out[log.name] = log.reviews.map(({ at, rating }) => {
            card = scheduler.next(card, new Date(at), rating).card;
            return {
                stability: card.stability,
                difficulty: card.difficulty,
                scheduled_days: card.scheduled_days,
            };
        });
    }
    process.stdout.write(JSON.stringify(out));
} catch (e) {
    console.error(String(e && e.stack ? e.stack : e));
    process.exit(1);
}
