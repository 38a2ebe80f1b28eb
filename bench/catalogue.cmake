# catalogue benchmarks
